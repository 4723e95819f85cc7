// The bot plays small levels built here: two rooms of grunts under the shipped HUD, played
// through the real pointer path, with the win's continue button clicked like a finger would.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/content.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/screen.hpp"
#include "game/bot/level_runner.hpp"
#include "game/gameplay/player_input.hpp"
#include "game/variables/int_variable.hpp"
#include "support/level.hpp"
#include "tests/gameplay/player_fixture.hpp"

namespace {

using project::bot::LevelReport;
using project::bot::LevelRunner;
using project::bot::LevelRunOptions;
using testsupport::grunt;
using testsupport::Json;

constexpr double kDt = 1.0 / 60;

constexpr int kFirstRoom = 1000, kSecondRoom = 2000;
constexpr int kFirstEnemies = testsupport::enemiesOf(kFirstRoom);
constexpr int kSecondEnemies = testsupport::enemiesOf(kSecondRoom);

// A room at height `y` (ids from `id`): walls 9 × 14, an exit at the top, a start at the bottom.
void addRoom(Json& objects, int id, float y, bool startRoom) {
  testsupport::RoomSetup room;
  room.id = id;
  room.name = "Room " + std::to_string(id);
  room.y = y;
  room.startRoom = startRoom;
  room.exitY = 7.8f;
  room.startY = -5.2f;
  room.walls = testsupport::boxLoop(4.5f, 7);
  for (const Json& o : testsupport::roomObjects(room)) objects.push_back(o);
}

// A level of one or two rooms; `enemies` holds the grunts (under kFirstEnemies and
// kSecondEnemies).
Json level(const Json& enemies, bool twoRooms = true, bool hud = true) {
  std::vector<int> rooms = {kFirstRoom};
  if (twoRooms) rooms.push_back(kSecondRoom);
  Json objects = Json::array({
      testsupport::mainCamera(8.8),
      {{"id", 2},
       {"name", "Post Processing"},
       {"components", {{{"type", "PostProcessVolume"}, {"profile", "assets/arena/profile"}}}}},
      {{"id", 3}, {"name", "Game"}, {"components", testsupport::levelComponents(rooms)}},
      {{"id", 20}, {"template", "prefabs/player"}, {"transform", {{"position", {0, -4.5, 0}}}}},
  });
  if (hud) objects.push_back({{"id", 4}, {"template", "prefabs/hud"}});
  addRoom(objects, kFirstRoom, 0, true);
  if (twoRooms) addRoom(objects, kSecondRoom, 18, false);
  for (const Json& e : enemies) objects.push_back(e);
  return objects;
}

const Json kTwoRooms =
    Json::array({grunt(1070, kFirstEnemies, {-1.5f, 1}), grunt(1071, kFirstEnemies, {2, 3.5f}),
                 grunt(2070, kSecondEnemies, {0.5f, 2})});

// The application with the shipped content, and a build list of the given code-built levels.
struct BotLevels {
  explicit BotLevels(std::vector<std::pair<std::string, Json>> levels,
                     const std::string& input = "Tactical") {
    engine::Screen::reset();
    engine::Log::setEcho(false);
    engine::installContent(app);
    std::vector<std::string> names;
    for (auto& [name, objects] : levels) {
      names.push_back(name);
      testsupport::registerLevel(app, name, objects);
    }
    app.scenes().setBuildList(names);
    // Another input type stored before must not leak in: the bot asks for its own.
    project::PlayerInput::writeInputType("Action");
    EXPECT_TRUE(project::PlayerInput::writeInputType(input));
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
  // Tactical aims, and the straight paths of the Consecutive input.
  for (const std::string input : {"Tactical", "Consecutive"}) {
    SCOPED_TRACE(input);
    BotLevels w({{"bot-a", level(kTwoRooms)}, {"bot-b", level(kTwoRooms)}}, input);
    LevelRunOptions options;
    options.levels = 2;
    options.timeout = 60;
    options.input = input;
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
}

TEST(LevelBot, TakesASolidEnemyFromBehind) {
  // It stands still facing the player's corner of the room: a head-on dash only bounces off.
  const Json enemies =
      Json::array({grunt(1070, kFirstEnemies, {0, 2}, {{"solid", true}, {"killableDotProd", 0.5}},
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
  const Json unkillable =
      Json::array({grunt(1070, kFirstEnemies, {0, 1}, {{"killMinReqSpd", 1000}})});
  BotLevels w({{"bot-stuck", level(unkillable, false)}, {"bot-b", level(kTwoRooms)}});
  LevelRunOptions options;
  options.levels = 1;  // one win: the stuck level is given up, the next one won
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
  r.killTimes = {1.5, 3.25};
  r.frames = 750;
  r.wallSeconds = 0.25;
  r.outcome = "won";
  r.hearts = 2;
  r.stars = 2;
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
                        {"killTimes", {1.5, 3.25}},
                        {"frames", 750},
                        {"wallSeconds", 0.25},
                        {"outcome", "won"},
                        {"hearts", 2},
                        {"stars", 2}}));
}

}  // namespace
