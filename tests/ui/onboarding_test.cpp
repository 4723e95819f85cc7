// The onboarding hand: which gesture each level shows, and the drag that ends it.

#include <gtest/gtest.h>

#include "engine/core/transform.hpp"
#include "tests/ui/hud_fixture.hpp"

namespace {

using test::HudOptions;
using test::HudWorld;

HudOptions guideLevels() {
  HudOptions o;
  o.scenes = 10;
  o.player = false;
  return o;
}

engine::Vec3 handPos(HudWorld& w) {
  return w.object("Hand")->transform().localPosition();
}

TEST(Onboarding, EachTeachingLevelActsOutItsGestureOnRealTime) {
  // The hand rests at (-180, -180) in the template.
  constexpr float r = -180;
  struct Case {
    int buildIndex;
    double loop;
    engine::Vec2 end;  // where the gesture leaves the hand before the loop starts again
  };
  for (const Case c :
       {Case{0, 2.25, {r, r + 150}}, Case{2, 2.5, {r + 150, r + 275}}, Case{8, 3.25, {0, 100}}}) {
    SCOPED_TRACE(c.buildIndex);
    HudWorld w(guideLevels());
    w.load(c.buildIndex);
    ASSERT_TRUE(w.object("Hand")->activeSelf());
    EXPECT_TRUE(w.object("Hint")->activeSelf());
    EXPECT_TRUE(w.guide().canPress());
    // A freeze holds nothing of it.
    w.app.time().setTimeScale(0);

    w.run(c.loop - 0.05);
    EXPECT_NEAR(handPos(w).x, c.end.x, 1e-3);
    EXPECT_NEAR(handPos(w).y, c.end.y, 1e-3);
    EXPECT_NEAR(w.object("Hand")->transform().localScale().x, 1, 1e-4) << "the pulse waits too";

    // The next loop starts from the rest position with the press.
    w.run(0.1);
    EXPECT_NEAR(handPos(w).x, r, 1e-3);
    EXPECT_GE(handPos(w).y, r);
    EXPECT_LE(handPos(w).y, r + 10);
    EXPECT_GT(w.object("Hand")->transform().localScale().x, 1) << "it swells as it presses";
    EXPECT_TRUE(w.guide().showing());
  }
}

TEST(Onboarding, OtherLevelsShowNothingAndIgnoreThePointer) {
  for (int index : {1, 3, 7, 9}) {
    SCOPED_TRACE(index);
    HudWorld w(guideLevels());
    w.load(index);
    EXPECT_FALSE(w.object("Hand")->activeSelf());
    EXPECT_FALSE(w.object("Hint")->activeSelf());
    EXPECT_FALSE(w.guide().canPress());
    engine::InputScript drag;
    drag.press(0, {100, 100}).moveTo(1, {100, 400});
    w.play(drag);
    w.frames(40);
    EXPECT_EQ(w.guide().pressTimer(), 0);
    w.guide().stop();
    EXPECT_FALSE(w.object("Hand")->activeSelf());
  }
}

TEST(Onboarding, EndsOnThe25thTickOfADragHeldBeyond50PixelsWhateverTheFrameRate) {
  for (double dt : {1.0 / 60, 1.0 / 30, 1.0 / 144}) {
    SCOPED_TRACE(dt);
    HudWorld w(guideLevels());
    w.load(0);
    engine::InputScript drag;
    drag.press(0, {200, 200}).moveTo(1, {260, 280});  // 100 pixels away
    w.play(drag);
    int ticks = 0;
    for (int i = 0; i < 200 && w.guide().showing(); ++i) {
      const float before = w.guide().pressTimer();
      w.frames(1, dt);
      if (w.guide().pressTimer() > before) ++ticks;
    }
    EXPECT_EQ(ticks, 25);
    EXPECT_FALSE(w.guide().showing());
    EXPECT_FALSE(w.object("Hand")->activeSelf());
    EXPECT_FALSE(w.object("Hint")->activeSelf());
  }
}

TEST(Onboarding, TapsNearDragsAndBrokenUpDragsDoNotEndIt) {
  HudWorld w(guideLevels());
  w.load(0);
  engine::InputScript script;
  // Within 50 pixels of the press, the last one exactly on it.
  script.press(0, {200, 200}).moveTo(1, {230, 240}).release(40);
  script.press(42, {200, 200}).moveTo(43, {200, 250}).release(80);
  // Taps.
  for (int f = 82; f < 100; f += 2) script.press(f, {300, 300}).release(f);
  // Far drags of 20 ticks each: the release in between starts the count again.
  script.press(100, {200, 200}).moveTo(101, {200, 400}).release(121);
  script.press(123, {200, 200}).moveTo(124, {200, 400}).release(144);
  w.play(script);
  w.frames(80);
  EXPECT_EQ(w.guide().pressTimer(), 0);
  w.frames(40);
  EXPECT_GT(w.guide().pressTimer(), 0.3f);
  w.frames(30);
  EXPECT_EQ(w.guide().pressTimer(), 0);
  EXPECT_TRUE(w.guide().showing());
  EXPECT_TRUE(w.object("Hand")->activeSelf());
}

TEST(Onboarding, WinningTheLevelHidesTheGuide) {
  HudWorld w(guideLevels());
  w.load(0);
  w.run(0.5);
  w.ui().gameOver();
  EXPECT_FALSE(w.guide().showing());
  EXPECT_FALSE(w.object("Hand")->activeSelf());
  EXPECT_FALSE(w.object("Hint")->activeSelf());
  // It does not come back, drag or no drag.
  engine::InputScript drag;
  drag.press(0, {200, 200}).moveTo(1, {200, 400});
  w.play(drag);
  w.run(2);
  EXPECT_FALSE(w.object("Hand")->activeSelf());
}

}  // namespace
