// A headless application with one scene, stepped by fixed real-time frames.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"

namespace project::test {

class FeelTest : public ::testing::Test {
 protected:
  FeelTest() { engine::Log::setEcho(false); }
  ~FeelTest() override { engine::Log::setEcho(true); }

  /// Runs `n` frames of `dt` real seconds.
  void frames(int n, double dt) {
    for (int i = 0; i < n; ++i) app.step(dt);
  }
  /// Runs frames of `dt` until `seconds` of real time have passed.
  void realFor(double seconds, double dt) { frames(static_cast<int>(seconds / dt + 0.5), dt); }
  float timeScale() { return app.time().timeScale(); }

  engine::LogCapture log;
  engine::Application app;
  engine::Scene& scene = app.scenes().createScene("feel");
};

}  // namespace project::test
