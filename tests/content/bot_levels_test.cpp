// The bot plays the shipped levels in build order, following each level's continue button, and
// wins every one well within the time a player would need.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/content.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/screen.hpp"
#include "engine/render/render_system.hpp"
#include "game/bot/level_runner.hpp"
#include "game/gameplay/player_input.hpp"
#include "support/paths.hpp"
#include "support/temp_dir.hpp"

namespace {

constexpr double kDt = 1.0 / 60;
constexpr double kTimeout = 180;  // game seconds per level
// A few seeds: each plays every level in about a second and a half of CPU.
class BotLevels : public testing::TestWithParam<std::uint32_t> {};

TEST_P(BotLevels, TheBotWinsEveryLevelOfTheBuildListThroughTheContinueButtons) {
  const std::uint32_t kSeed = GetParam();
  engine::Log::setEcho(false);
  engine::Screen::reset();
  engine::LogCapture log;
  engine::ApplicationConfig config;
  config.contentDir = testsupport::contentDir();
  config.seed = kSeed;
  // A fresh save, so that nothing stored by an earlier run changes the levels.
  const testsupport::TempDir dataDir("bot-levels");
  config.dataDir = dataDir.string();
  engine::Application app(config);
  ASSERT_TRUE(engine::installContent(app));
  // The levels close the build list, after the screens.
  const std::vector<std::string> all = app.scenes().buildList();
  const int first = app.scenes().buildIndexOf("level_01");
  ASSERT_GE(first, 0);
  const std::vector<std::string> build(all.begin() + first, all.end());
  ASSERT_TRUE(project::PlayerInput::writeInputType("Tactical"));
  ASSERT_TRUE(app.scenes().loadScene(first));
  // As the game runs headless: the draw list is built too, with nothing drawn.
  app.subsystem<engine::render::RenderSystem>();

  project::bot::LevelRunOptions options;
  options.levels = static_cast<int>(build.size());
  options.timeout = kTimeout;
  options.bot.seed = kSeed;
  project::bot::LevelRunner runner(app, options);
  runner.runHeadless(kDt,
                     static_cast<long>((kTimeout + 30) * static_cast<double>(build.size()) / kDt));
  runner.stop();

  // A level lost (out of hearts) is played again; the wins come in build order.
  std::vector<project::bot::LevelReport> reports;
  for (const auto& r : runner.reports())
    if (r.won) reports.push_back(r);
  EXPECT_TRUE(project::bot::everyLevelWon(runner.reports()));
  ASSERT_EQ(reports.size(), build.size());
  for (std::size_t i = 0; i < reports.size(); ++i) {
    const auto& r = reports[i];
    EXPECT_EQ(r.scene, build[i]) << "the levels come in build order";
    EXPECT_TRUE(r.won) << r.scene << " not won in " << kTimeout << " s (" << r.enemiesKilled
                       << " kills, " << r.dashes << " dashes)";
    RecordProperty(r.scene + "_gameSeconds", std::to_string(r.gameSeconds));
    RecordProperty(r.scene + "_wallSeconds", std::to_string(r.wallSeconds));
  }
  // The bot says when a continue button leads nowhere (it then loads the next level itself).
  std::vector<std::string> botErrors;
  for (const std::string& e : log.errors())
    if (e.rfind("bot:", 0) == 0) botErrors.push_back(e);
  EXPECT_EQ(botErrors, std::vector<std::string>{});
  engine::Log::setEcho(true);
}

INSTANTIATE_TEST_SUITE_P(Seeds, BotLevels, testing::Values(0x5eedu, 7u, 20u));

}  // namespace
