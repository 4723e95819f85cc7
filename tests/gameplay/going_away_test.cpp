// The app sent away in the middle of a level, through SDL's own events: the drag under the finger
// ends without a dash, the level pauses, sound stops, the saves reach the file, and coming back
// does not make up for the time away. And how soon a gesture in one frame's events dashes.

#include <SDL2/SDL_events.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/audio/audio.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/sdl_events.hpp"
#include "engine/platform/sdl_window.hpp"
#include "engine/prefs/preferences.hpp"
#include "game/ui/ui_manager.hpp"
#include "support/sdl_events.hpp"
#include "tests/gameplay/level_fixture.hpp"

namespace {

using engine::platform::WindowGeometry;
using test::EnemySetup;
using test::LevelWorld;
using testsupport::finger;
using testsupport::ofType;
using testsupport::windowEvent;

constexpr SDL_FingerID kFinger = 4;

WindowGeometry phone() {
  WindowGeometry g;
  g.windowWidth = g.drawableWidth = 1080;
  g.windowHeight = g.drawableHeight = 1920;
  g.view = {0, 0, 1080, 1920};
  return g;
}

std::uintmax_t walBytes(engine::Application& app) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(
      std::filesystem::path(app.subsystem<engine::Preferences>().dataDir()) / "prefs.sqlite-wal",
      ec);
  return ec ? 0 : size;
}

TEST(GoingAway, MidDragTheLevelPausesSilentlyAndComesBackWithoutATimeJump) {
  struct Case {
    const char* name;
    SDL_Event away, back;
    bool lifted;  // the finger lifts instead: the drag dashes, nothing else happens
  };
  const Case cases[] = {
      {"focus lost", windowEvent(SDL_WINDOWEVENT_FOCUS_LOST),
       windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), false},
      {"minimised", windowEvent(SDL_WINDOWEVENT_MINIMIZED), windowEvent(SDL_WINDOWEVENT_RESTORED),
       false},
      {"background", ofType(SDL_APP_WILLENTERBACKGROUND), ofType(SDL_APP_DIDENTERFOREGROUND),
       false},
      {"the finger lifted", finger(SDL_FINGERUP, kFinger, 0.5f, 0.6f),
       windowEvent(SDL_WINDOWEVENT_NONE), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LevelWorld w({{{EnemySetup{}}, true}});
    engine::Application& app = w.app();
    auto& audio = app.subsystem<engine::audio::Audio>();
    auto* ui = w.gameObject->getComponent<project::ui::UIManager>();
    ASSERT_NE(ui, nullptr);
    const auto send = [&](const SDL_Event& e) { engine::platform::dispatchEvent(app, e, phone()); };
    send(finger(SDL_FINGERDOWN, kFinger, 0.5f, 0.7f));
    w.step(2);
    send(finger(SDL_FINGERMOTION, kFinger, 0.5f, 0.6f));
    w.step(2);
    app.subsystem<engine::Preferences>().store().setInt("going-away", 1);
    ASSERT_GT(walBytes(app), 0u) << "the write is in the log, not yet in the file";

    send(c.away);
    w.step();
    EXPECT_EQ(w.player->inSlash(), c.lifted) << "a dash only when the finger lifts";
    EXPECT_EQ(ui->paused(), !c.lifted);
    EXPECT_EQ(audio.background(), !c.lifted);
    EXPECT_EQ(walBytes(app) == 0, !c.lifted) << "the saves are in the file itself";
    if (c.lifted) continue;

    EXPECT_TRUE(app.inBackground());
    const double gameTime = w.gameTime();
    const auto physicsSteps = app.time().physicsStepCount();
    w.step(30);
    EXPECT_EQ(w.gameTime(), gameTime) << "no game time runs while away";
    send(c.back);
    EXPECT_FALSE(app.inBackground());
    EXPECT_FALSE(audio.background());
    // The first frame back measures the whole absence; it lasts one frame, and the level waits
    // in its pause panel until the player resumes it.
    const double unscaled = app.time().unscaledTime();
    app.step(600);
    EXPECT_LE(app.time().unscaledTime() - unscaled,
              engine::Application::kReturnFrameSeconds + 1e-9);
    EXPECT_TRUE(ui->paused());
    EXPECT_EQ(w.gameTime(), gameTime);
    ui->resume();
    w.step(3);
    EXPECT_NEAR(w.gameTime() - gameTime, 3 * LevelWorld::kDt, 1e-6);
    EXPECT_LE(app.time().physicsStepCount() - physicsSteps, 3u) << "no catch-up of steps";
    EXPECT_FALSE(w.player->inSlash()) << "the old touch never dashes";
  }
}

TEST(InputLatency, APressDragAndReleaseInOneFramesEventsDashInThatFrame) {
  // The whole gesture arrives between two frames, through SDL's events: the dash leaves in the
  // frame that reads them, and the body moves from the first physics step after it.
  test::PlayerWorld w(project::PlayerInput::InputType::Tactical);
  const auto send = [&](const SDL_Event& e) { engine::platform::dispatchEvent(w.app, e, phone()); };
  const engine::Vec2 start = w.position();
  send(finger(SDL_FINGERDOWN, kFinger, 0.5f, 0.7f));
  send(finger(SDL_FINGERMOTION, kFinger, 0.5f, 0.6f));
  send(finger(SDL_FINGERUP, kFinger, 0.5f, 0.6f));
  w.step();
  EXPECT_TRUE(w.controller->inSlash()) << "the dash of the frame that read the gesture";
  const auto steps = w.app.time().physicsStepCount();
  int frames = 1;
  while (w.app.time().physicsStepCount() == steps && frames < 5) {
    w.step();
    ++frames;
  }
  EXPECT_LE(frames, 3) << "frames until the first physics step after the gesture";
  EXPECT_GT((w.position() - start).length(), 0.01f) << "and that step moves the body";
  EXPECT_GT(w.velocity().length(), 1.f);
}

}  // namespace
