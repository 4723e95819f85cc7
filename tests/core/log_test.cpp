// The log: every line is one line, lines about a content file name it and are said once, and
// debug lines are printed only in a verbose run.

#include "engine/core/log.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log_source.hpp"

namespace {

using engine::Log;
using engine::LogCapture;
using Lines = std::vector<std::string>;

// A run of line breaks becomes a single " | ", whatever mix of \r and \n it holds, and a break at
// the end is dropped. So "a\r\n\r\nb\rc" has two separators, not five.
TEST(Log, ALineBreakInsideATextStaysOnOneLine) {
  struct Case {
    const char* text;
    const char* line;
  };
  // What SQLite's integrity check says, for one.
  const Case cases[] = {
      {"integrity check: *** in database main ***\nPage 3: never used",
       "integrity check: *** in database main *** | Page 3: never used"},
      {"a\r\n\r\nb\rc", "a | b | c"},
      {"ends with one\n", "ends with one"},
      {"plain", "plain"},
  };
  // Echo off keeps the lines from being printed, while captures still get them. It is static
  // state, so it is switched back on at the end; the verbose test below reads what is printed.
  Log::setEcho(false);
  for (const Case& c : cases) {
    // A fresh capture for each case, so it holds just the two lines logged next.
    LogCapture log;
    Log::error(c.text);
    Log::info(c.text);
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0].text, c.line);
    EXPECT_EQ(log.lines()[1].text, c.line);
  }
  Log::setEcho(true);
}

TEST(Log, LinesAboutASourceNameItAndAreSaidOnce) {
  Log::setEcho(false);
  LogCapture log;
  // The count runs on across tests, so only the difference from here means anything.
  const std::size_t before = Log::errorCount();
  auto grunt = std::make_shared<engine::LogSource>("content/prefabs/grunt.prefab.json");
  auto level = std::make_shared<engine::LogSource>("content/scenes/level.scene.json");
  {
    engine::LogSourceScope scope(grunt);
    Log::error("Visuals on \"Grunt\": no mesh");
    Log::error("Visuals on \"Grunt\": no mesh");  // the next instance of the template
    {
      engine::LogSourceScope inner(level);
      // The same text is said again under another source, since repeats are judged with the
      // source's name included.
      Log::error("Visuals on \"Grunt\": no mesh");
      // This text already starts with the source's path, so the path is not put in front a second
      // time.
      Log::error("content/scenes/level.scene.json: rooms[0]: missing");
    }
    // The inner scope has ended, and lines belong to the grunt again.
    Log::error("Visuals on \"Grunt\": no trail");
  }
  Log::error("no scene is loaded");
  Log::error("no scene is loaded");  // outside any source: said every time
  EXPECT_EQ(log.errors(),
            (Lines{"content/prefabs/grunt.prefab.json: Visuals on \"Grunt\": no mesh",
                   "content/scenes/level.scene.json: Visuals on \"Grunt\": no mesh",
                   "content/scenes/level.scene.json: rooms[0]: missing",
                   "content/prefabs/grunt.prefab.json: Visuals on \"Grunt\": no trail",
                   "no scene is loaded", "no scene is loaded"}));
  // Seven errors were sent; the repeat inside the first scope was dropped and is not counted
  // either.
  EXPECT_EQ(Log::errorCount() - before, 6u);
  Log::setEcho(true);
}

TEST(Log, DebugLinesArePrintedOnlyWhenVerbose) {
  engine::LogCapture log;
  const std::size_t errorsBefore = engine::Log::errorCount();
  testing::internal::CaptureStderr();
  engine::Log::debug("pulse one");
  engine::Log::info("level won");
  engine::Log::setVerbose(true);
  engine::Log::debug("pulse two");
  engine::Log::setVerbose(false);
  engine::Log::debug("pulse three");
  // Only the debug line sent while verbose was on is printed; the info line needs no switch.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "level won\npulse two\n");

  ASSERT_EQ(log.lines().size(), 4u) << "captures see every level";
  EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Debug);
  EXPECT_EQ(log.lines()[1].level, engine::LogLevel::Info);
  EXPECT_TRUE(log.errors().empty());
  EXPECT_EQ(engine::Log::errorCount(), errorsBefore);
}

}  // namespace
