// The bot plays small levels built here: two rooms of grunts under the shipped HUD, played
// through the real pointer path, with the win's continue button clicked like a finger would.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/asset_database.hpp"
#include "engine/assets/content.hpp"
#include "engine/assets/read_context.hpp"
#include "engine/assets/scene_reader.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/screen.hpp"
#include "game/bot/level_runner.hpp"
#include "game/gameplay/player_input.hpp"
#include "game/variables/int_variable.hpp"
#include "tests/gameplay/player_fixture.hpp"

namespace {

using Json = nlohmann::json;
using project::bot::LevelReport;
using project::bot::LevelRunner;
using project::bot::LevelRunOptions;

constexpr double kDt = 1.0 / 60;

Json grunt(int id, int parent, float x, float y, Json controller = Json::object(),
           Json ai = Json::object()) {
  Json overrides = Json::array();
  if (!controller.empty())
    overrides.push_back({{"component", "EnemyController"}, {"fields", controller}});
  if (!ai.empty()) overrides.push_back({{"component", "EnemyAi"}, {"fields", ai}});
  return {{"id", id},
          {"template", "prefabs/grunt"},
          {"parent", parent},
          {"transform", {{"position", {x, y, 0}}}},
          {"overrides", overrides}};
}

// A room at height `y` (ids from `base`): walls 9 × 14, an exit at the top, a start at the
// bottom, and an "Enemies" parent at base + 10.
void addRoom(Json& objects, int base, float y, bool startRoom) {
  objects.push_back({{"id", base},
                     {"name", "Room " + std::to_string(base)},
                     {"transform", {{"position", {0, y, 0}}}},
                     {"components",
                      {{{"type", "Room"},
                        {"startRoom", startRoom},
                        {"enemyParent", {{"object", base + 10}}},
                        {"exitPos", {{"object", base + 7}}},
                        {"startPos", {{"object", base + 8}}}}}}});
  objects.push_back({{"id", base + 6},
                     {"name", "Walls"},
                     {"parent", base},
                     {"layer", "Wall"},
                     {"components",
                      {{{"type", "EdgeCollider2D"},
                        {"points", {{-4.5, -7}, {4.5, -7}, {4.5, 7}, {-4.5, 7}, {-4.5, -7}}}}}}});
  objects.push_back({{"id", base + 7},
                     {"name", "Exit"},
                     {"parent", base},
                     {"transform", {{"position", {0, 7.8, 0}}}}});
  objects.push_back({{"id", base + 8},
                     {"name", "Start"},
                     {"parent", base},
                     {"transform", {{"position", {0, -5.2, 0}}}}});
  objects.push_back({{"id", base + 10}, {"name", "Enemies"}, {"parent", base}});
}

// A level of one or two rooms; `enemies` holds the grunts (parents 1010 and 2010).
Json level(const Json& enemies, bool twoRooms = true, bool hud = true) {
  Json rooms = Json::array({{{"object", 1000}, {"component", "Room"}}});
  if (twoRooms) rooms.push_back({{"object", 2000}, {"component", "Room"}});
  Json objects = Json::array({
      {{"id", 1},
       {"name", "Main Camera"},
       {"tag", "MainCamera"},
       {"transform", {{"position", {0, 0, -20}}}},
       {"components", {{{"type", "Camera"}, {"orthographic", true}, {"orthographicSize", 8.8}}}}},
      {{"id", 2},
       {"name", "Post Processing"},
       {"components", {{{"type", "PostProcessVolume"}, {"profile", "assets/arena/profile"}}}}},
      {{"id", 3},
       {"name", "Game"},
       {"components",
        {{{"type", "HitStop"}},
         {{"type", "EffectManager"}},
         {{"type", "ScreenShake"}},
         {{"type", "GameManager"}, {"rooms", rooms}},
         {{"type", "EnemyManager"}},
         {{"type", "InGameAnalytics"}}}}},
      {{"id", 20}, {"template", "prefabs/player"}, {"transform", {{"position", {0, -4.5, 0}}}}},
  });
  if (hud) objects.push_back({{"id", 4}, {"template", "prefabs/hud"}});
  addRoom(objects, 1000, 0, true);
  if (twoRooms) addRoom(objects, 2000, 18, false);
  for (const Json& e : enemies) objects.push_back(e);
  return objects;
}

const Json kTwoRooms = Json::array(
    {grunt(1070, 1010, -1.5f, 1), grunt(1071, 1010, 2, 3.5f), grunt(2070, 2010, 0.5f, 2)});

// The application with the shipped content, and a build list of the given code-built levels.
struct BotLevels {
  explicit BotLevels(std::vector<std::pair<std::string, Json>> levels) {
    engine::Screen::reset();
    engine::Log::setEcho(false);
    engine::installContent(app);
    std::vector<std::string> names;
    for (auto& [name, objects] : levels) {
      names.push_back(name);
      // An init-capture: clang 14 cannot capture a structured binding.
      app.scenes().registerScene(name, [this, objects = objects](engine::Scene& scene) {
        engine::ReadContext ctx(scene.name(), &app.subsystem<engine::AssetDatabase>());
        engine::readSceneObjects(scene, Json{{"objects", objects}}, ctx);
      });
    }
    app.scenes().setBuildList(names);
    // Another input type stored before must not leak in: the bot asks for Tactical.
    project::PlayerInput::writeInputType("Action");
    EXPECT_TRUE(project::PlayerInput::writeInputType("Tactical"));
    EXPECT_TRUE(app.scenes().loadScene(0));
  }
  ~BotLevels() {
    engine::Log::setEcho(true);
    engine::Screen::reset();
  }
  std::vector<LevelReport> play(LevelRunOptions options, long maxFrames) {
    LevelRunner runner(app, options);
    runner.runHeadless(kDt, maxFrames);
    runner.stop();
    clicks = runner.bot().continueClicks();
    return runner.reports();
  }
  std::vector<std::string> botErrors() const {
    std::vector<std::string> out;
    for (const std::string& e : log.errors())
      if (e.rfind("bot:", 0) == 0) out.push_back(e);
    return out;
  }

  engine::LogCapture log;
  engine::Application app{test::headlessConfig()};
  int clicks = 0;
};

TEST(LevelBot, WinsTwoLevelsFollowingTheContinueButton) {
  BotLevels w({{"bot-a", level(kTwoRooms)}, {"bot-b", level(kTwoRooms)}});
  LevelRunOptions options;
  options.levels = 2;
  options.timeout = 60;
  const auto reports = w.play(options, static_cast<long>(150 / kDt));
  ASSERT_EQ(reports.size(), 2u);
  const char* names[] = {"bot-a", "bot-b"};
  for (int i = 0; i < 2; ++i) {
    const LevelReport& r = reports[static_cast<std::size_t>(i)];
    EXPECT_EQ(r.scene, names[i]);
    EXPECT_EQ(r.buildIndex, i);
    EXPECT_TRUE(r.won) << r.scene;
    EXPECT_EQ(r.enemiesKilled, 3) << r.scene;
    EXPECT_GE(r.slashes, r.enemiesKilled) << r.scene;
    EXPECT_GE(r.dashes, 3) << r.scene;
    EXPECT_GT(r.frames, 0) << r.scene;
    EXPECT_LT(r.gameSeconds, 60) << r.scene;
  }
  // The second level came from the HUD's continue button, pressed and released over it.
  EXPECT_GE(w.clicks, 1);
  EXPECT_EQ(w.botErrors(), std::vector<std::string>{});
}

TEST(LevelBot, TakesASolidEnemyFromBehind) {
  // It stands still facing the player's corner of the room: a head-on dash only bounces off.
  const Json enemies =
      Json::array({grunt(1070, 1010, 0, 2, {{"solid", true}, {"killableDotProd", 0.5}},
                         {{"behaviour", "Static"}, {"randStartRot", false}})});
  BotLevels w({{"bot-solid", level(enemies, false)}});
  LevelRunOptions options;
  options.levels = 1;
  options.timeout = 60;
  const auto reports = w.play(options, static_cast<long>(70 / kDt));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_TRUE(reports[0].won);
  EXPECT_EQ(reports[0].enemiesKilled, 1);
  EXPECT_GT(reports[0].dashes, 1) << "the dash straight at it cannot have killed it";
}

TEST(LevelBot, ALevelNotWonInTimeIsReportedLostAndTheNextOneIsPlayed) {
  // No dash is ever fast enough for this one.
  const Json unkillable = Json::array({grunt(1070, 1010, 0, 1, {{"killMinReqSpd", 1000}})});
  BotLevels w({{"bot-stuck", level(unkillable, false)}, {"bot-b", level(kTwoRooms)}});
  LevelRunOptions options;
  options.levels = 2;
  options.timeout = 10;
  const auto reports = w.play(options, static_cast<long>(90 / kDt));
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].scene, "bot-stuck");
  EXPECT_FALSE(reports[0].won);
  EXPECT_NEAR(reports[0].gameSeconds, 10, 0.1);
  EXPECT_GT(reports[0].dashes, 3) << "it kept trying";
  EXPECT_EQ(reports[1].scene, "bot-b");
  EXPECT_TRUE(reports[1].won);
}

TEST(LevelBot, WithoutAContinueButtonTheNextLevelIsLoadedAndTheFaultTold) {
  BotLevels w({{"bot-bare", level(kTwoRooms, false, false)}, {"bot-b", level(kTwoRooms)}});
  LevelRunOptions options;
  options.levels = 2;
  options.timeout = 60;
  options.continueWait = 2;
  const auto reports = w.play(options, static_cast<long>(150 / kDt));
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_TRUE(reports[0].won);
  EXPECT_EQ(reports[1].scene, "bot-b");
  EXPECT_TRUE(reports[1].won);
  EXPECT_EQ(w.clicks, 0);
  ASSERT_EQ(w.botErrors().size(), 1u);
  EXPECT_NE(w.botErrors()[0].find("bot-bare"), std::string::npos) << w.botErrors()[0];
}

TEST(LevelBot, ReportIsOneObjectPerLevel) {
  LevelReport r;
  r.buildIndex = 2;
  r.scene = "level_03";
  r.won = true;
  r.gameSeconds = 12.5;
  r.dashes = 9;
  r.slashes = 8;
  r.enemiesKilled = 7;
  r.frames = 750;
  r.wallSeconds = 0.25;
  const Json j = LevelRunner::toJson({r});
  ASSERT_TRUE(j.is_array());
  ASSERT_EQ(j.size(), 1u);
  EXPECT_EQ(j[0], (Json{{"buildIndex", 2},
                        {"scene", "level_03"},
                        {"won", true},
                        {"gameSeconds", 12.5},
                        {"dashes", 9},
                        {"slashes", 8},
                        {"enemiesKilled", 7},
                        {"frames", 750},
                        {"wallSeconds", 0.25}}));
}

}  // namespace
