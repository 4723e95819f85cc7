// A headless application with a scene and its tween manager, and small targets for the
// shortcuts that take any object with the usual accessors.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/application.hpp"
#include "engine/core/color.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "engine/tween/tween_manager.hpp"

namespace test {

class TweenTest : public ::testing::Test {
 protected:
  TweenTest() { engine::Log::setEcho(false); }
  ~TweenTest() override { engine::Log::setEcho(true); }

  /// Runs `n` frames of `dt` real seconds.
  void frames(int n, double dt = 0.1) {
    for (int i = 0; i < n; ++i) app.step(dt);
  }
  std::uint64_t frame() { return app.time().frameCount(); }

  engine::LogCapture log;
  engine::Application app;
  engine::Scene& scene = app.scenes().createScene("tweens");
  engine::tween::TweenManager& tweens = engine::tween::TweenManager::of(app);
};

/// A material: a public colour field.
struct FakeMaterial : engine::Object {
  engine::Color color = engine::Color::white();
};

/// An image: a colour field with accessors, an alpha of its own, a fill.
struct FakeImage : engine::Object {
  engine::Color color = engine::Color::white();
  float fill = 0;
  engine::Color getColor() const { return color; }
  void setColor(engine::Color c) { color = c; }
  float alpha() const { return color.a; }
  void setAlpha(float a) { color.a = a; }
  float fillAmount() const { return fill; }
  void setFillAmount(float f) { fill = f; }
};

/// A canvas group: a public alpha field.
struct FakeGroup : engine::Object {
  float alpha = 1;
};

/// A scroll view.
struct FakeScroll : engine::Object {
  engine::Vec2 p{0, 1};
  engine::Vec2 normalizedPosition() const { return p; }
  void setNormalizedPosition(engine::Vec2 v) { p = v; }
};

/// A rigid body; the move lands at once here, where a real body applies it in its physics step.
struct FakeBody : engine::Object {
  engine::Vec2 at;
  int moves = 0;
  engine::Vec2 position() const { return at; }
  void movePosition(engine::Vec2 v) {
    at = v;
    ++moves;
  }
};

}  // namespace test
