// Level reports: handle names and reuse, the level number a scene reports, the rows the local
// provider keeps in the data file, and a data file that refuses them.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/prefs/preferences.hpp"
#include "game/services/analytics_manager.hpp"
#include "game/services/analytics_store.hpp"
#include "game/services/game_infos.hpp"
#include "game/services/in_game_analytics.hpp"
#include "support/paths.hpp"
#include "support/temp_dir.hpp"

namespace velloro_sdk {
namespace {

namespace fs = std::filesystem;

// One stored report as read back. The level number is text because a level may be called by a
// word, such as "boss".
struct Row {
  std::string event, levelName, levelNumber;
  double seconds = 0;
};

// A plain report for tests that hand one straight to the store, past the level handles. Fields not
// set here keep their defaults.
AnalyticsReport aReport() {
  AnalyticsReport r;
  r.event = "ProgressionStart";
  r.levelName = "Level_0001";
  r.levelNumber = "1";
  return r;
}

// Level handles live in a registry shared by the process, so it is emptied on both sides of each
// test. Tests start an application on a temporary data folder, report through the handles and read
// the result back from the file, which checks what was really written and not what the game
// remembers.
class AnalyticsTest : public ::testing::Test {
 protected:
  AnalyticsTest() {
    engine::Log::setEcho(false);
    Analytics().Clear();
  }
  ~AnalyticsTest() override {
    Analytics().Clear();
    engine::Log::setEcho(true);
  }
  engine::ApplicationConfig config() {
    engine::ApplicationConfig c;
    c.dataDir = dir.string();
    return c;
  }
  // Reads the rows through a connection of its own, as a designer's query would.
  std::vector<Row> rows() {
    std::vector<Row> out;
    sqlite3* db = nullptr;
    // Read-only, so a file that was never made shows up as a failure here instead of being created
    // empty.
    EXPECT_EQ(sqlite3_open_v2((dir / "prefs.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    sqlite3_stmt* q = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db,
                                 "SELECT event, level_name, level_number, seconds_since_start "
                                 "FROM analytics_reports ORDER BY id",
                                 -1, &q, nullptr),
              SQLITE_OK);
    // EXPECT does not stop the function, so `q` may still be null if the query failed. Rows come
    // in id order, which lets tests take an index as the order of reporting.
    while (q && sqlite3_step(q) == SQLITE_ROW)
      out.push_back({reinterpret_cast<const char*>(sqlite3_column_text(q, 0)),
                     reinterpret_cast<const char*>(sqlite3_column_text(q, 1)),
                     reinterpret_cast<const char*>(sqlite3_column_text(q, 2)),
                     sqlite3_column_double(q, 3)});
    sqlite3_finalize(q);
    sqlite3_close(db);
    return out;
  }

  engine::LogCapture log;
  const testsupport::TempDir folder_{"analytics"};
  const fs::path dir = folder_.path();
};

// Only text made wholly of digits is padded: "7" becomes "0007", while "12345" is already longer
// than four and stays whole. A sign or a letter, as in "-3" or "1a", turns padding off, and empty
// text leaves the bare prefix.
TEST(LevelName, PadsDigitsToFourAndKeepsEverythingElse) {
  const struct {
    const char* text;
    const char* name;
  } cases[] = {
      {"1", "Level_0001"},    {"7", "Level_0007"},      {"0012", "Level_0012"},
      {"9999", "Level_9999"}, {"12345", "Level_12345"}, {"boss", "Level_boss"},
      {"-3", "Level_-3"},     {"1a", "Level_1a"},       {"", "Level_"},
  };
  for (const auto& c : cases) EXPECT_EQ(Level::FormatName(c.text), c.name) << c.text;
}

// Handles are compared by address. The first reference is used again after another level has been
// added, so handles must stay where they are for as long as the registry keeps them.
TEST_F(AnalyticsTest, ALevelNumberAndItsTextShareOneHandleForTheRun) {
  ILevel& first = Analytics().GetLevel(12345);
  EXPECT_EQ(&Analytics().GetLevel(12345), &first);
  EXPECT_EQ(&Analytics().GetLevel("12345"), &first);
  EXPECT_NE(&Analytics().GetLevel(1), &first);
  EXPECT_EQ(static_cast<Level&>(first).LevelName(), "Level_12345");
}

// Plays a level twice from the first place in the build list and reads the four rows back. It
// covers the number a scene reports as well as the time measured between a start and its end.
TEST_F(AnalyticsTest, TheFirstBuildSceneReportsLevelOneAndItsTimeIsQueryable) {
  engine::Application app(config());
  app.scenes().setBuildList({"level01"});
  app.scenes().registerScene("level01", [](engine::Scene& scene) {
    scene.createObject("game").addComponent<project::InGameAnalytics>();
  });
  ASSERT_TRUE(app.scenes().loadScene(0));
  auto* analytics =
      app.scenes().activeScene()->findObject("game")->getComponent<project::InGameAnalytics>();
  ASSERT_NE(analytics, nullptr);

  analytics->SendLevelStart();
  // 30 steps of 0.1 s put 3 s of game time between the start and the win.
  for (int i = 0; i < 30; ++i) app.step(0.1);
  analytics->SendLevelWon();
  analytics->SendLevelStart();  // played again: same handle, its clock restarts
  analytics->SendLevelLoss();

  const std::vector<Row> got = rows();
  ASSERT_EQ(got.size(), 4u);
  const char* events[] = {"ProgressionStart", "ProgressionComplete", "ProgressionStart",
                          "ProgressionFailed"};
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].event, events[i]);
    EXPECT_EQ(got[i].levelName, "Level_0001");
    EXPECT_EQ(got[i].levelNumber, "1");
  }
  // Adding 0.1 thirty times does not give exactly 3, hence the tolerance.
  EXPECT_NEAR(got[1].seconds, 3.0, 1e-6);
  // No step runs between the second start and the loss. Had the restart kept the old clock, this
  // would be about 3.
  EXPECT_DOUBLE_EQ(got[3].seconds, 0.0);
  EXPECT_TRUE(log.errors().empty());
}

// The name closes a quoted string and then drops the table, which would work if it were pasted
// into the statement. Reading two rows back shows that the table is still there and that the text
// was stored unchanged.
TEST_F(AnalyticsTest, NamesFromOutsideAreStoredAsTextNotRunAsSql) {
  engine::Application app(config());
  const std::string name = "x'); DROP TABLE analytics_reports; --";
  // Each call returns the handle, so reports chain. The hostile text serves as level name and as
  // event name, to cover both columns.
  Analytics().GetLevel(name).ProgressionStart().CustomEvent(name, 2.5f);
  const std::vector<Row> got = rows();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[1].event, name);
  EXPECT_EQ(got[1].levelName, "Level_" + name);
}

// Reports and preferences share prefs.sqlite. The test first builds the file by hand and then
// starts the game on it twice, so that neither start may recreate the table or disturb the other's
// data.
TEST_F(AnalyticsTest, ReportsOfAnOlderSaveStayAndTheNewOnesFollowBesideThePreferences) {
  {
    // The table as an earlier version of the game left it, with one row.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "prefs.sqlite").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE analytics_reports ("
                           " id INTEGER PRIMARY KEY AUTOINCREMENT, time TEXT NOT NULL,"
                           " event TEXT NOT NULL, level_name TEXT NOT NULL,"
                           " level_number TEXT NOT NULL, seconds_since_start REAL NOT NULL,"
                           " value REAL, total REAL);"
                           "INSERT INTO analytics_reports (time, event, level_name, level_number,"
                           " seconds_since_start) VALUES ('2024-01-01T00:00:00Z',"
                           " 'ProgressionComplete', 'Level_0001', '1', 12.5);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  {
    // This block ends the first application before the second opens the same file, so what is read
    // below has survived a restart.
    engine::Application app(config());
    app.subsystem<engine::Preferences>().store().setInt("PREFS_MUSIC", 0);
    Analytics().GetLevel(2).ProgressionStart();
  }
  engine::Application app(config());
  EXPECT_EQ(app.subsystem<engine::Preferences>().store().getInt("PREFS_MUSIC"), 0);
  const std::vector<Row> got = rows();
  ASSERT_EQ(got.size(), 2u);
  // The old row keeps its id and new ids count on from it, so it comes first.
  EXPECT_EQ(got[0].levelName, "Level_0001");
  EXPECT_DOUBLE_EQ(got[0].seconds, 12.5);
  EXPECT_EQ(got[1].levelName, "Level_0002");
  EXPECT_TRUE(log.errors().empty());
}

// The file opens normally and only the inserts fail. Each lost report is logged, and nothing
// reaches the caller, whose chain of calls carries on.
TEST_F(AnalyticsTest, ADatabaseThatRefusesReportsLogsAndTheGameGoesOn) {
  {
    // A table whose inserts always fail, as a full disk or a broken file would.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "prefs.sqlite").c_str(), &db), SQLITE_OK);
    // The trigger's message becomes SQLite's error text, which is how "disk full" can be expected
    // in the log line below.
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE analytics_reports (id INTEGER PRIMARY KEY AUTOINCREMENT,"
                           " time TEXT, event TEXT, level_name TEXT, level_number TEXT,"
                           " seconds_since_start REAL, value REAL, total REAL);"
                           "CREATE TRIGGER refuse BEFORE INSERT ON analytics_reports"
                           " BEGIN SELECT RAISE(ABORT, 'disk full'); END;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  engine::Application app(config());
  Analytics().GetLevel(3).ProgressionStart().ProgressionComplete();
  app.step(0.02);
  // Two reports were made and both were refused: one error for each.
  ASSERT_EQ(log.errors().size(), 2u);
  EXPECT_TRUE(log.contains("analytics report ProgressionStart of Level_0003 dropped: disk full"));
}

// Here the file cannot be opened at all. The store says so once when the game starts and then
// drops reports quietly, where the refused inserts of the previous test log one error each.
TEST_F(AnalyticsTest, ADataFolderThatCannotHoldTheFileDropsReportsAfterOneLine) {
  fs::create_directories(dir / "prefs.sqlite");  // a folder where the file should be
  engine::Application app(config());
  AnalyticsStore& store = app.subsystem<AnalyticsStore>();
  EXPECT_TRUE(log.contains("analytics reports not kept"));
  // Forgets the start-up line, so the check below sees only errors that come from reporting.
  log.clear();
  EXPECT_FALSE(store.store(aReport()));
  Analytics().GetLevel(1).ProgressionStart().ProgressionComplete();
  app.step(0.02);
  EXPECT_TRUE(log.errors().empty());
  // An empty file name marks a store that has nowhere to write.
  EXPECT_TRUE(store.file().empty());
}

// No application is made here, so no store exists. The handles must still accept every call and
// return themselves for chaining.
TEST_F(AnalyticsTest, ReportsWithoutARunningGameAreDropped) {
  Analytics().GetLevel(5).ProgressionStart().Score(10).EarnMoney(5, 50);
  EXPECT_TRUE(log.errors().empty());
}

// --- Publisher configuration ------------------------------------------------------------------

TEST_F(AnalyticsTest, TheShippedPublisherFileLoadsCleanly) {
  // A wrong type in a known field is logged as an error, so the empty log vouches for the shipped
  // file.
  const GameInfos infos = GameInfos::loadFromContent(testsupport::contentDir());
  EXPECT_TRUE(log.errors().empty());
  EXPECT_EQ(infos.gameName, "slash");
}

// Each field is judged by itself: the two of the wrong type are reported and keep their defaults,
// while the good one between them is still taken.
TEST_F(AnalyticsTest, ABadPublisherFileNamesFileAndFieldAndKeepsDefaults) {
  const fs::path file = dir / "publisher.json";
  // The temporary stream closes at the end of the statement, so the text is in the file before it
  // is loaded.
  std::ofstream(file) << R"({"gameName": 7, "iosBundleId": "com.x", "analyticsEnabled": "no"})";
  const GameInfos infos = GameInfos::load(file.string());
  EXPECT_EQ(infos.gameName, "slash");
  EXPECT_EQ(infos.iosBundleId, "com.x");
  // The default is true. The string "no" is not read as false, it is only reported.
  EXPECT_TRUE(infos.analyticsEnabled);
  EXPECT_TRUE(log.contains(file.string() + ": gameName: expected a string, got 7"));
  EXPECT_TRUE(log.contains(file.string() + ": analyticsEnabled: expected true or false"));

  std::ofstream(file) << "{ not json";
  log.clear();
  // When the text is not JSON at all, there are no fields to name: a single error and defaults
  // throughout.
  EXPECT_EQ(GameInfos::load(file.string()).gameName, "slash");
  EXPECT_EQ(log.errors().size(), 1u);
}

// Turning analytics off is a choice and not a failure. The store still exists and can be asked,
// but it answers false and logs no error.
TEST_F(AnalyticsTest, AnalyticsSwitchedOffInTheContentKeepNoRows) {
  const fs::path content = dir / "content";
  fs::create_directories(content);
  std::ofstream(content / "publisher.json") << R"({"analyticsEnabled": false})";
  engine::ApplicationConfig c = config();
  c.contentDir = content.string();
  engine::Application app(c);
  EXPECT_FALSE(app.subsystem<AnalyticsStore>().store(aReport()));
  EXPECT_TRUE(log.errors().empty());
}

}  // namespace
}  // namespace velloro_sdk
