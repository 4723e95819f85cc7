// The gameplay's shared helpers.

#include "game/utility/extensions.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/transform.hpp"
#include "engine/widgets/image.hpp"
#include "feel_fixture.hpp"
#include "game/feel/effects.hpp"

namespace project::test {
namespace {

using engine::Vec2;

// Checks four gameplay helpers. The two pure maths functions run through tables of inputs and
// expected results, with each row traced so that a failure shows its case. The alpha and bump
// checks need live scene objects, so they use the headless fixture, and the bump test also steps
// its application because the tween moves with the frames.
TEST(Extensions, RotateTurnsCounterClockwise) {
  struct Case {
    Vec2 v;
    float degrees;
    Vec2 expected;
  };
  const Case cases[] = {
      {{1, 0}, 90, {0, 1}},
      {{0, -1}, 90, {1, 0}},
      {{1, 0}, -90, {0, -1}},
      {{2, 0}, 180, {-2, 0}},
      {{1, 1}, 45, {0, std::sqrt(2.f)}},
      {{3, 4}, 0, {3, 4}},
      {{1, 0}, 450, {0, 1}},
      {{0, 0}, 33, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.v.x << ", " << c.v.y << " by " << c.degrees);
    const Vec2 r = Extensions::Rotate(c.v, c.degrees);
    EXPECT_NEAR(r.x, c.expected.x, 1e-5f);
    EXPECT_NEAR(r.y, c.expected.y, 1e-5f);
  }
}

TEST(Extensions, RemapIsLinearAndUnclamped) {
  struct Case {
    float value, from1, to1, from2, to2, expected;
  };
  // An expected value is the share of the source range applied to the target range: 0.625 gives
  // (0.625 - 1) / (0.25 - 1) = 0.5, and half of 0 to 25 is 12.5. In the last row that division
  // would be by zero, so the start, 7, is expected.
  const Case cases[] = {
      {1, 1, 0.25f, 0.45f, 0.7f, 0.45f},     // normal speed
      {0.25f, 1, 0.25f, 0.45f, 0.7f, 0.7f},  // full slow motion
      {0.625f, 1, 0.25f, 0, 25, 12.5f},      // halfway
      {0, 1, 0.25f, 0, 25, 100.f / 3},       // past the range: not clamped
      {5, 0, 10, 10, 0, 5},                  // falling target range
      {3, 2, 2, 7, 9, 7},                    // no source range: the start of the target
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_NEAR(Extensions::Remap(c.value, c.from1, c.to1, c.from2, c.to2), c.expected, 1e-5f);
  }
}

TEST_F(FeelTest, SetAlphaKeepsTheColourAndIgnoresAMissingImage) {
  auto& img = scene.createObject("img").addComponent<engine::widgets::Image>();
  img.color = {0.2f, 0.4f, 0.6f, 1};
  Extensions::setAlpha(engine::Ref<engine::widgets::Image>(&img), 0.25f);
  EXPECT_EQ(img.color, (engine::Color{0.2f, 0.4f, 0.6f, 0.25f}));

  Extensions::setAlpha(engine::Ref<engine::widgets::Image>(), 0.5f);
  Extensions::setAlpha(nullptr, 0.5f);
  engine::Ref<engine::widgets::Image> gone(
      &scene.createObject("gone").addComponent<engine::widgets::Image>());
  // The image dies while a reference to it is still held, unlike the two calls above, which never
  // had an image.
  app.destroyImmediate(gone->sceneObject());
  Extensions::setAlpha(gone, 0.5f);
}

TEST_F(FeelTest, BumpPunchesTheScaleByItsWorldScaleAndReturns) {
  engine::SceneObject& parent = scene.createObject("parent");
  parent.transform().setLocalScale({2, 2, 2});
  engine::SceneObject& child = scene.createObject("child", &parent.transform());
  auto tween = Effects::Bump(child.transform());
  EXPECT_NEAR(tween.duration(), 0.3f, 1e-6f);

  // The punch swings out to about 1 + 1.4 locally (world 2 x (1 + 1.4)) and comes back.
  float largest = 0;
  // Thirty steps of 0.01 s cover the 0.3 s duration, so the tween must be over after the loop.
  for (int i = 0; i < 30; ++i) {
    app.step(0.01);
    largest = std::max(largest, child.transform().localScale().x);
  }
  EXPECT_GT(largest, 1 + 1.4f * 0.8f);
  EXPECT_LE(largest, 1 + 1.4f + 1e-4f);
  EXPECT_FALSE(tween.isActive());
  EXPECT_EQ(child.transform().localScale(), engine::Vec3::one());
}

}  // namespace
}  // namespace project::test
