// Freezes of the global time scale and the slow recovery on the real-time clock.

#include "game/feel/hit_stop.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "engine/core/transform.hpp"
#include "feel_fixture.hpp"
#include "game/gameplay/wait_and_do.hpp"

namespace project::test {
namespace {

class HitStopTest : public FeelTest {
 protected:
  HitStop& hitStop = scene.createObject("hitStop").addComponent<HitStop>();
};

TEST_F(HitStopTest, AShortFreezeStopsTimeAtOnceAndRestoresNormalSpeedWhateverCameBefore) {
  for (float before : {1.f, 0.3f, 0.f}) {
    SCOPED_TRACE(before);
    app.time().setTimeScale(before);
    const double gameTime = app.time().time();

    hitStop.Stop(0.01f);
    EXPECT_EQ(timeScale(), 0);
    EXPECT_TRUE(hitStop.waiting());
    EXPECT_FALSE(hitStop.slowMo());

    app.step(0.005);
    EXPECT_EQ(timeScale(), 0);
    EXPECT_TRUE(hitStop.waiting());
    app.step(0.005);
    EXPECT_EQ(timeScale(), 1);
    EXPECT_FALSE(hitStop.waiting());
    // No game time passed during the freeze.
    EXPECT_EQ(app.time().time(), gameTime);
  }
}

TEST_F(HitStopTest, ABadDurationEndsTheFreezeOnTheNextFrame) {
  for (float duration : {0.f, -1.f, std::numeric_limits<float>::quiet_NaN()}) {
    SCOPED_TRACE(duration);
    hitStop.Stop(duration, 0, true);
    EXPECT_EQ(timeScale(), 0);
    app.step(0.02);
    ASSERT_TRUE(hitStop.waiting());
    realFor(HitStop::kRecoveryDuration + 0.1, 0.02);
    EXPECT_EQ(timeScale(), 1);
    EXPECT_FALSE(hitStop.waiting());
  }
}

TEST_F(HitStopTest, ARequestDuringAFreezeIsDroppedAndOneAfterItWorks) {
  hitStop.Stop(0.1f);
  realFor(0.05, 0.01);
  hitStop.Stop(1.f, 0.5f, true);
  EXPECT_EQ(timeScale(), 0);
  EXPECT_FALSE(hitStop.slowMo());

  // The first freeze ends on its own schedule, not the dropped one's.
  realFor(0.05, 0.01);
  EXPECT_EQ(timeScale(), 1);
  EXPECT_FALSE(hitStop.waiting());

  hitStop.Stop(0.05f, 0.25f, false);
  EXPECT_EQ(timeScale(), 0.25f);
  EXPECT_TRUE(hitStop.waiting());
  realFor(0.05, 0.01);
  EXPECT_EQ(timeScale(), 1);
}

TEST_F(HitStopTest, ASlowRecoveryEasesTimeBackAlongAnInOutSineOverThreeRealSeconds) {
  constexpr double dt = 0.05;
  hitStop.Stop(0.25f, 0, true);
  EXPECT_TRUE(hitStop.slowMo());
  realFor(0.25, dt);
  EXPECT_TRUE(hitStop.waiting());

  // Recovery time (real seconds since the freeze ended) at which the scale is checked.
  double recovered = 0;
  float last = timeScale();
  EXPECT_LT(last, 0.01f);
  for (double at : {0.5, 1.0, 1.5, 2.0, 2.5, 2.9}) {
    SCOPED_TRACE(at);
    realFor(at - recovered, dt);
    recovered = at;
    const double expected = -(std::cos(std::numbers::pi * at / HitStop::kRecoveryDuration) - 1) / 2;
    // One frame of slack: the slope of the curve is at most pi / 6 per second.
    EXPECT_NEAR(timeScale(), expected, 0.03);
    EXPECT_GT(timeScale(), last);
    last = timeScale();
    EXPECT_TRUE(hitStop.waiting());
    // Requests are dropped for the whole recovery too.
    hitStop.Stop(0.5f);
    EXPECT_EQ(timeScale(), last);
  }

  realFor(0.2, dt);
  EXPECT_EQ(timeScale(), 1);
  EXPECT_FALSE(hitStop.waiting());
}

TEST_F(HitStopTest, AFreezeStretchesScaledDelaysButNotRealTime) {
  int ran = 0;
  hitStop.startRoutine(WaitAndDo(0.1f, [&] { ++ran; }));
  realFor(0.05, 0.01);
  hitStop.Stop(0.2f);
  realFor(0.2, 0.01);
  EXPECT_EQ(ran, 0);
  realFor(0.04, 0.01);
  EXPECT_EQ(ran, 0);
  realFor(0.02, 0.01);
  EXPECT_EQ(ran, 1);
  realFor(0.5, 0.01);
  EXPECT_EQ(ran, 1);
}

// Disabling the component ends its routine and tween; the game must not stay frozen for good.
TEST_F(HitStopTest, DisablingItMidFreezeOrMidRecoveryGivesNormalSpeedBack) {
  hitStop.Stop(1.f);
  hitStop.setEnabled(false);
  EXPECT_EQ(timeScale(), 1);
  EXPECT_FALSE(hitStop.waiting());

  hitStop.setEnabled(true);
  hitStop.Stop(0.1f, 0, true);
  realFor(1.1, 0.05);
  ASSERT_TRUE(hitStop.waiting());
  ASSERT_LT(timeScale(), 1);
  hitStop.setEnabled(false);
  frames(3, 0.05);
  EXPECT_EQ(timeScale(), 1);
  EXPECT_FALSE(hitStop.waiting());
}

// `waiting` is writable; clearing it by hand lets a new freeze in, which then runs its full length.
TEST_F(HitStopTest, ANewFreezeAfterWaitingWasClearedByHandIsNotCutShortByTheOldOne) {
  hitStop.Stop(0.1f);
  realFor(0.05, 0.01);
  hitStop.setWaiting(false);
  hitStop.Stop(0.2f);
  realFor(0.1, 0.01);
  EXPECT_EQ(timeScale(), 0);
  EXPECT_TRUE(hitStop.waiting());
  realFor(0.1, 0.01);
  EXPECT_EQ(timeScale(), 1);
  EXPECT_FALSE(hitStop.waiting());
}

TEST_F(HitStopTest, AStopOnAnInactiveHitStopLeavesTheClockAlone) {
  hitStop.sceneObject().setActive(false);
  app.time().setTimeScale(0.5f);
  hitStop.Stop(0.1f);
  EXPECT_EQ(timeScale(), 0.5f);
  EXPECT_FALSE(hitStop.waiting());
}

}  // namespace
}  // namespace project::test
