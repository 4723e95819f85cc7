// A headless application reading the shipped content, a fighter to animate (root, blade with a
// trail, body with a colour), and a component that records the animation events it receives.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/anim/animated_color.hpp"
#include "engine/anim/animator.hpp"
#include "engine/assets/asset_database.hpp"
#include "engine/assets/reflect.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "support/paths.hpp"

namespace test {

/// Receives "RepeatAnimationEvent" (registered as "TestEventSink" in anim_fixture.cpp).
class EventSink : public engine::Component {
 public:
  std::vector<std::pair<std::uint64_t, std::string>> received;  // (frame, argument)
  void RepeatAnimationEvent(std::string name) {
    received.emplace_back(app().time().frameCount(), std::move(name));
  }
  static void reflect(engine::TypeInfo<EventSink>& t) {
    t.method("RepeatAnimationEvent", &EventSink::RepeatAnimationEvent);
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& [frame, name] : received) out.push_back(name);
    return out;
  }
};

/// A colour the clips may animate, as a mesh renderer's material would offer it.
class ColorBox : public engine::Component, public engine::anim::AnimatedColor {
 public:
  engine::Color value = engine::Color::white();
  engine::Color animatedColor() const override { return value; }
  void setAnimatedColor(engine::Color c) override { value = c; }
};

class AnimTest : public ::testing::Test {
 protected:
  AnimTest() {
    engine::Log::setEcho(false);
    assets.setContentDir(testsupport::contentDir());
  }
  ~AnimTest() override { engine::Log::setEcho(true); }

  void frames(int n, double dt = 0.05) {
    for (int i = 0; i < n; ++i) app.step(dt);
  }
  std::uint64_t frame() { return app.time().frameCount(); }

  /// Root "Fighter" (animator and sink), children "Blade" (with "Trail") and "Body" (a colour).
  engine::anim::Animator& makeFighter(const char* controller = "assets/anim/fighter_controller") {
    fighter = &scene.createObject("Fighter");
    blade = &scene.createObject("Blade", &fighter->transform());
    trail = &scene.createObject("Trail", &blade->transform());
    body = &scene.createObject("Body", &fighter->transform());
    color = &body->addComponent<ColorBox>();
    sink = &fighter->addComponent<EventSink>();
    auto& animator = fighter->addComponent<engine::anim::Animator>();
    animator.setController(assets.load<engine::anim::AnimatorController>(controller));
    return animator;
  }

  engine::LogCapture log;
  engine::Application app;
  engine::AssetDatabase& assets = app.subsystem<engine::AssetDatabase>();
  engine::Scene& scene = app.scenes().createScene("anim");
  engine::SceneObject* fighter = nullptr;
  engine::SceneObject* blade = nullptr;
  engine::SceneObject* trail = nullptr;
  engine::SceneObject* body = nullptr;
  ColorBox* color = nullptr;
  EventSink* sink = nullptr;
};

}  // namespace test
