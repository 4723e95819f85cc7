// What a level sounds like: the bot plays the first level with the capture as its speakers, and
// the sounds asked for, and the loud moments of the capture, follow what happened.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/content.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/screen.hpp"
#include "engine/render/render_system.hpp"
#include "game/bot/level_runner.hpp"
#include "game/gameplay/player_input.hpp"
#include "support/paths.hpp"
#include "support/temp_dir.hpp"

namespace {

TEST(AudioWiring, ABotRunOfTheFirstLevelSoundsItsDashesKillsAndWin) {
  engine::Log::setEcho(false);
  engine::Screen::reset();
  engine::ApplicationConfig config;
  config.contentDir = testsupport::contentDir();
  config.seed = 0x5eed;
  const testsupport::TempDir dataDir("audio-wiring");
  config.dataDir = dataDir.string();
  engine::Application app(config);
  auto& audio = app.subsystem<engine::audio::Audio>();
  auto device = std::make_unique<engine::audio::CaptureDevice>();
  const engine::audio::CaptureDevice& capture = *device;
  audio.setDevice(std::move(device));
  ASSERT_TRUE(engine::installContent(app));
  ASSERT_TRUE(project::PlayerInput::writeInputType("Tactical"));
  ASSERT_TRUE(app.scenes().loadScene("level_01"));
  app.subsystem<engine::render::RenderSystem>();
  project::bot::LevelRunOptions options;
  options.levels = 1;
  options.bot.seed = 0x5eed;
  project::bot::LevelRunner runner(app, options);
  runner.runHeadless(1.0 / 60, 60 * 120);
  runner.stop();
  ASSERT_EQ(runner.reports().size(), 1u);
  const auto& report = runner.reports()[0];
  ASSERT_TRUE(report.won);

  std::map<std::string, int> counts;
  std::vector<double> kills;
  for (const auto& p : audio.played()) {
    ++counts[p.name];
    if (p.name == "kill") kills.push_back(p.time);
  }
  EXPECT_EQ(counts["music:music_level"], 1);
  EXPECT_EQ(counts["level_won"], 1);
  EXPECT_GE(counts["room_cleared"], 1);
  EXPECT_GE(counts["spawn"], 1);
  EXPECT_GE(counts["dash"], 1);
  // Kills in the same instant sound once; never more kills heard than made.
  EXPECT_GE(static_cast<int>(kills.size()), 1);
  EXPECT_LE(static_cast<int>(kills.size()), report.enemiesKilled);
  EXPECT_GE(static_cast<int>(kills.size()), report.enemiesKilled / 2);

  // Each kill is a loud peak of the capture (within a frame before and a tenth after), well
  // over the level's music alone.
  const auto& s = capture.samples();
  const auto peak = [&](double from, double to) {
    float p = 0;
    const auto a = static_cast<std::size_t>(std::max(0.0, from) * 48000) * 2;
    const auto b = std::min(s.size(), static_cast<std::size_t>(to * 48000) * 2);
    for (std::size_t i = a; i < b; ++i) p = std::max(p, std::abs(s[i] / 32767.f));
    return p;
  };
  for (double t : kills) EXPECT_GT(peak(t - 0.02, t + 0.1), 0.8f) << "kill at " << t << " s";
  // The same for the kills the bot's report gives (it sees each a frame later).
  ASSERT_EQ(static_cast<int>(report.killTimes.size()), report.enemiesKilled);
  for (double t : report.killTimes)
    EXPECT_GT(peak(t - 0.05, t + 0.1), 0.8f) << "reported kill at " << t << " s";
  // Away from every sound asked for (a slowed one rings longer), only the music is heard, and
  // it is much quieter.
  int quiet = 0;
  const double end = static_cast<double>(s.size()) / 2 / 48000;
  for (double w = 0.5; w + 0.05 < end; w += 0.05) {
    const bool near = std::any_of(audio.played().begin(), audio.played().end(), [&](const auto& p) {
      return p.name.rfind("music:", 0) != 0 && p.time > w - 1.0 && p.time < w + 0.07;
    });
    if (near) continue;
    ++quiet;
    EXPECT_LT(peak(w, w + 0.05), 0.55f) << "at " << w << " s";
  }
  EXPECT_GT(quiet, 5);
  engine::Log::setEcho(true);
}

}  // namespace
