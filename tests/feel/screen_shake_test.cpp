// Trauma per axis, its decay, and the camera around its base position (still during a freeze).

#include "game/feel/screen_shake.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/random.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/camera.hpp"
#include "feel_fixture.hpp"
#include "game/feel/hit_stop.hpp"

namespace project::test {
namespace {

using engine::Vec2;
using engine::Vec3;

// Drives a shake component and a tagged main camera frame by frame and compares the camera's pose
// with the trauma and offsets the component reports. Hits add trauma at once, while clamping,
// decay and camera movement show up only after a step. The fixture runs the first step itself, so
// each of its tests starts with a base position already taken. The later tests cover the states
// that hold the camera still, a freeze and a transition, and a scene with no camera at all.
constexpr Vec3 kCameraStart{1, 2, -10};
constexpr float kTilt = -20;  // the camera leans over the playfield about x

class ScreenShakeTest : public FeelTest {
 protected:
  // Both objects exist before this body runs, but no frame has passed yet. The tag, the camera
  // component and the pose must therefore be set before the step at the end, or the shake would
  // start without them.
  ScreenShakeTest() {
    camObject.setTag(engine::Camera::kMainCameraTag);
    camObject.addComponent<engine::Camera>();
    camObject.transform().setPosition(kCameraStart);
    camObject.transform().setEulerAngles({kTilt, 0, 0});
    // A fixed seed makes draws from the shared generator repeat from run to run.
    engine::Random::shared().seed(7);
    app.step(0.02);  // runs onStart: the base position is taken from the camera
  }

  Vec3 camPos() { return camObject.transform().position(); }
  Vec3 camAngles() { return camObject.transform().eulerAngles(); }
  // Brings an angle into -180 to 180, so a tilt read back as 340 compares equal to -20.
  static float wrapped(float degrees) { return std::remainder(degrees, 360.f); }

  engine::SceneObject& camObject = scene.createObject("camera");
  ScreenShake& shake = scene.createObject("gameManager").addComponent<ScreenShake>();
};

TEST_F(ScreenShakeTest, TraumaGoesOnlyToTheAxesTheHitMovesAlong) {
  struct Case {
    Vec2 dir;
    Vec2 trauma;
  };
  // An axis takes the full amount as soon as its component is not zero, whatever its size or sign:
  // even 1e-6 earns 0.25. A zero direction adds nothing to the position but still adds roll.
  const Case cases[] = {
      {{1, 0}, {0.25f, 0}},         {{0, -3}, {0, 0.25f}}, {{0.6f, -0.8f}, {0.25f, 0.25f}},
      {{1e-6f, 5}, {0.25f, 0.25f}}, {{0, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dir.x << ", " << c.dir.y);
    // Trauma accumulates, so without this each case would start from the sum of the earlier ones.
    shake.reset();
    shake.AddShake(c.dir, 0.25f, 0.5f, 1000);
    EXPECT_EQ(shake.currentTrauma(), c.trauma);
    EXPECT_EQ(shake.currentTraumaAngle(), 0.5f);
  }
}

TEST_F(ScreenShakeTest, TraumaAddsUpPastOneUntilTheNextFrameClampsIt) {
  shake.AddShake({1, 1}, 0.75f, 1, 1000);
  shake.AddShake({1, 0}, 0.75f, 1, 1000);
  EXPECT_EQ(shake.currentTrauma(), (Vec2{1.5f, 0.75f}));
  EXPECT_EQ(shake.currentTraumaAngle(), 2);
  app.step(0.02);
  EXPECT_LE(shake.currentTrauma().x, 1);
  EXPECT_LE(shake.currentTraumaAngle(), 1);
}

TEST_F(ScreenShakeTest, ATraumaAlreadyAtTheLimitTakesNoMore) {
  shake.AddShake({1, 1}, 0.6f, 0.1f, 1000);
  // Length 0.85: a limit of 0.8 is reached, 0.9 is not.
  shake.AddShake({1, 1}, 0.6f, 0.1f, 0.8f);
  EXPECT_FLOAT_EQ(shake.currentTrauma().x, 0.6f);
  // The limit is compared with the trauma before the hit and does not cap the result: 0.85 is
  // below 0.9, so the hit counts and the length grows to about 0.99. The roll ends at 0.2, from
  // two hits, because the refused one added none.
  shake.AddShake({1, 1}, 0.1f, 0.1f, 0.9f);
  EXPECT_FLOAT_EQ(shake.currentTrauma().x, 0.7f);
  EXPECT_FLOAT_EQ(shake.currentTraumaAngle(), 0.2f);
}

TEST_F(ScreenShakeTest, ARoomClearedShakeDecaysSlowlyInPositionAndWithinASecondInRoll) {
  shake.AddShake({0.3f, 0.4f}, 0.75f, 1, 1000);
  constexpr double dt = 0.05;
  app.step(dt);
  const Vec2 trauma = shake.currentTrauma();
  EXPECT_NEAR(trauma.x, 0.75f - 0.03333f * dt, 1e-5f);
  EXPECT_NEAR(shake.currentTraumaAngle(), 1 - dt, 1e-5f);

  // The offset is the squared trauma times 2 units times a noise in [-1, 1].
  float largest = 0;
  for (int i = 0; i < 40; ++i) {
    app.step(dt);
    // At a trauma of 0.75 this bound is 0.75 squared times 2, about 1.1 units, and it shrinks as
    // the trauma decays.
    const float s = std::pow(shake.currentTrauma().x, 2.f) * 2;
    const Vec3 offset = shake.currentOffset();
    EXPECT_LE(std::abs(offset.x), s + 1e-5f);
    EXPECT_LE(std::abs(offset.y), s + 1e-5f);
    EXPECT_EQ(offset.z, 0);
    // Dividing by the bound measures the noise alone, so the check after the loop does not depend
    // on how far the trauma has faded.
    if (i < 5) largest = std::max(largest, std::abs(offset.x) / s);
    const float sa = std::pow(shake.currentTraumaAngle(), 2.f) * 5;
    EXPECT_LE(std::abs(shake.currentOffsetAngle()), sa + 1e-4f);
  }
  EXPECT_GT(largest, 0.2f);  // it does shake
  // Two seconds in: the roll is over, the position shake has barely faded.
  EXPECT_EQ(shake.currentTraumaAngle(), 0);
  EXPECT_EQ(shake.currentOffsetAngle(), 0);
  EXPECT_NEAR(shake.currentTrauma().x, 0.75f - 0.03333f * 41 * dt, 1e-4f);

  realFor(20.25, 0.25);  // 22.3 s in: about 0.2 s of trauma left
  EXPECT_GT(shake.currentTrauma().x, 0);
  // The remaining 0.2 s is less than one 0.25 s frame, so the trauma must stop at exactly zero
  // instead of going negative, and the camera must land exactly on its base.
  realFor(0.5, 0.25);
  EXPECT_EQ(shake.currentTrauma(), (Vec2{0, 0}));
  EXPECT_EQ(shake.currentOffset(), (Vec3{0, 0, 0}));
  EXPECT_EQ(camPos(), kCameraStart);
}

TEST_F(ScreenShakeTest, TheCameraShakesAroundTheBasePositionAndKeepsItsTilt) {
  shake.AddShake({1, 1}, 1, 1, 1000);
  const Vec3 base{0, 14, -10};
  // Replaces the base taken at the start; the next frame already shakes around the new one.
  shake.setOrigPos(base);
  for (int i = 0; i < 5; ++i) {
    app.step(0.02);
    const Vec3 expected = base + shake.currentOffset();
    EXPECT_NEAR(camPos().x, expected.x, 1e-5f);
    EXPECT_NEAR(camPos().y, expected.y, 1e-5f);
    EXPECT_NEAR(camPos().z, expected.z, 1e-5f);
    EXPECT_NEAR(wrapped(camAngles().x), kTilt, 1e-3f);
    EXPECT_NEAR(wrapped(camAngles().z), shake.currentOffsetAngle(), 1e-3f);
  }
}

TEST_F(ScreenShakeTest, DuringAFreezeNothingDecaysAndTheCameraHoldsItsPose) {
  HitStop& hitStop = scene.createObject("hitStop").addComponent<HitStop>();
  shake.AddShake({1, 1}, 0.5f, 1, 1000);
  frames(3, 0.02);
  const Vec2 trauma = shake.currentTrauma();
  const float roll = shake.currentTraumaAngle();
  const Vec3 pos = camPos();
  const Vec3 angles = camAngles();
  // The camera must be away from its base here, or holding the pose would prove nothing.
  ASSERT_NE(pos, kCameraStart);

  const Vec3 offset = shake.currentOffset();
  hitStop.Stop(0.2f);
  shake.AddShake({1, 0}, 0.1f, 0, 1000);  // a hit during the freeze still counts...
  shake.setOrigPos(kCameraStart + Vec3{0, 3, 0});
  // Nine frames make 0.18 s, which keeps the whole loop inside the 0.2 s freeze.
  for (int i = 0; i < 9; ++i) {
    app.step(0.02);
    EXPECT_EQ(shake.currentTraumaAngle(), roll);
    EXPECT_EQ(shake.currentOffset(), offset);
    EXPECT_EQ(camPos(), pos);  // ...but the camera stays put
    EXPECT_EQ(camAngles(), angles);
  }
  // The sum is exact because no decay was taken off during the freeze.
  EXPECT_FLOAT_EQ(shake.currentTrauma().x, trauma.x + 0.1f);
  frames(3, 0.02);
  EXPECT_LT(shake.currentTraumaAngle(), roll);
  EXPECT_NE(camPos(), pos);
}

TEST_F(ScreenShakeTest, InTransitionTheCameraStaysWhereItIsAndResetPutsItBack) {
  shake.AddShake({1, 1}, 1, 1, 1000);
  frames(2, 0.02);
  shake.setInTransition(true);
  const Vec3 pos = camPos();
  // The new base is only stored while the transition flag is set; the camera moves to it when
  // reset is called, even though the flag is still on.
  shake.setOrigPos({0, 5, -10});
  frames(5, 0.02);
  EXPECT_EQ(camPos(), pos);

  shake.reset();
  EXPECT_EQ(camPos(), (Vec3{0, 5, -10}));
  EXPECT_NEAR(wrapped(camAngles().x), kTilt, 1e-3f);
  EXPECT_NEAR(wrapped(camAngles().z), 0, 1e-3f);
  EXPECT_EQ(shake.currentTrauma(), (Vec2{0, 0}));
  EXPECT_EQ(shake.currentTraumaAngle(), 0);

  shake.setInTransition(false);
  frames(3, 0.02);
  EXPECT_EQ(camPos(), (Vec3{0, 5, -10}));
}

// Uses the plain fixture because the other one always creates a camera. Trauma must still build
// up, and neither the reset nor the seven frames may repeat the error.
TEST_F(FeelTest, AShakeWithoutAMainCameraReportsItOnceAndRuns) {
  auto& shake = scene.createObject("gameManager").addComponent<ScreenShake>();
  frames(2, 0.02);
  shake.AddShake({1, 1}, 1, 1, 1000);
  shake.reset();
  shake.AddShake({1, 1}, 1, 1, 1000);
  frames(5, 0.02);
  EXPECT_EQ(log.errors().size(), 1u);
  EXPECT_GT(shake.currentTrauma().x, 0);
}

}  // namespace
}  // namespace project::test
