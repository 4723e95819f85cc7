// The options of the slash executable: every bad command line is refused with a line naming the
// option, and the accepted ones reach the run as written.

#include "app/command_line.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using Args = std::vector<std::string>;

TEST(CommandLine, BadCommandLinesAreRefusedNamingTheOption) {
  struct Case {
    Args args;
    std::string error;  // a part of the error line
  };
  // Several numbers sit on the limits: 2147483648 is one past the largest int, 4294967296 one past
  // the largest 32-bit unsigned value, and 99999999999999999999 does not fit in 64 bits. "nan" is
  // listed because a comparison such as `dt <= 0` is false for it. "1,,0,0" has the right number
  // of commas but an empty part.
  const Case cases[] = {
      {{"--levels", "0"}, "--levels needs a number from 1 to 2147483647, got \"0\""},
      {{"--levels", "-3"}, "--levels needs"},
      // Past int: once read as 6 levels through a cast.
      {{"--levels", "4294967302"}, "got \"4294967302\""},
      {{"--levels", "2147483648"}, "got \"2147483648\""},
      {{"--levels", "2x"}, "--levels needs"},
      {{"--levels"}, "--levels needs a value"},
      {{"--frames", "-1"}, "--frames needs a whole number"},
      {{"--frames", "99999999999999999999"}, "--frames needs"},
      {{"--seed", "4294967296"}, "--seed needs a number from 0 to 4294967295"},
      {{"--seed", "-1"}, "--seed needs"},
      {{"--dt", "0"}, "--dt needs"},
      {{"--dt", "nan"}, "--dt needs"},
      {{"--bot-timeout", "inf"}, "--bot-timeout needs"},
      {{"--input", "Tactica"},
       "--input needs Tactical, Action, Mixed or Consecutive, got \"Tactica\""},
      {{"--input", ""}, "--input needs"},
      {{"--input", "Action", "--input", "fast"}, "got \"fast\""},
      {{"--scene"}, "--scene needs a value"},
      {{"--sceen", "arena"}, "unknown option \"--sceen\""},
      {{"--window", "1080"}, "--window needs WIDTHxHEIGHT"},
      {{"--window", "0x1920"}, "--window needs"},
      {{"--window", "1080x-5"}, "--window needs"},
      {{"--window", "1080x1920x3"}, "got \"1080x1920x3\""},
      {{"--safe-area", "132,102,0"}, "--safe-area needs four pixel counts"},
      {{"--safe-area", "132,102,0,0,0"}, "--safe-area needs"},
      {{"--safe-area", "1,-2,0,0"}, "--safe-area needs"},
      {{"--safe-area", "1,,0,0"}, "--safe-area needs"},
  };
  for (const Case& c : cases) {
    std::string joined;
    for (const auto& a : c.args) joined += a + " ";
    SCOPED_TRACE(joined);
    // Fresh for each case, so a message left by an earlier one cannot satisfy the check.
    std::string error;
    EXPECT_FALSE(app::parseCommandLine(c.args, error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

TEST(CommandLine, GoodValuesAreKept) {
  std::string error;
  auto cl = app::parseCommandLine({"--bot", "--levels", "2147483647", "--input", "tactical",
                                   "--verbose", "--content-dir", "/tmp"},
                                  error);
  // Stops here on a refusal, because the lines below dereference the result.
  ASSERT_TRUE(cl) << error;
  // The upper limit itself is accepted, one below the value refused in the test above.
  EXPECT_EQ(cl->levels, 2147483647);
  EXPECT_TRUE(cl->verbose);
  EXPECT_EQ(cl->contentDir, "/tmp");

  // Input types in any case come out with their own name.
  const std::pair<const char*, const char*> inputs[] = {{"tactical", "Tactical"},
                                                        {"ACTION", "Action"},
                                                        {"mIxEd", "Mixed"},
                                                        {"Consecutive", "Consecutive"}};
  for (const auto& [given, name] : inputs) {
    cl = app::parseCommandLine({"--input", given}, error);
    ASSERT_TRUE(cl) << error;
    EXPECT_EQ(cl->input, name);
  }

  // The four insets differ, so a mix-up of their order (top, bottom, left, right) would show.
  cl = app::parseCommandLine({"--window", "1080x2520", "--safe-area", "132,102,4,5", "--gles"},
                             error);
  ASSERT_TRUE(cl) << error;
  EXPECT_EQ(cl->windowWidth, 1080);
  EXPECT_EQ(cl->windowHeight, 2520);
  EXPECT_EQ(cl->safeTop, 132);
  EXPECT_EQ(cl->safeBottom, 102);
  EXPECT_EQ(cl->safeLeft, 4);
  EXPECT_EQ(cl->safeRight, 5);
  EXPECT_TRUE(cl->gles);

  // No arguments at all is a valid command line that leaves the defaults.
  cl = app::parseCommandLine({}, error);
  ASSERT_TRUE(cl);
  EXPECT_TRUE(cl->contentDir.empty()) << "no --content-dir: looked for beside the executable";
  EXPECT_FALSE(cl->verbose);
}

TEST(CommandLine, AContentCheckLeavesThePlayersSavesAlone) {
  std::string error;
  // `--data-dir` is given as well, yet `--check-content` wins and `keepsSaves` is false; a
  // headless bot run keeps them.
  const auto check = app::parseCommandLine({"--check-content", "--data-dir", "/tmp/saves"}, error);
  ASSERT_TRUE(check) << error;
  EXPECT_FALSE(app::keepsSaves(*check));
  const auto bot = app::parseCommandLine({"--headless", "--bot"}, error);
  ASSERT_TRUE(bot) << error;
  EXPECT_TRUE(app::keepsSaves(*bot));
}

TEST(CommandLine, HelpAndAnUnknownSceneListTheScenes) {
  const std::vector<std::string> scenes = {"level_01", "level_02", "arena", "shop"};
  const std::string help = app::usage(scenes);
  EXPECT_NE(help.find("--verbose"), std::string::npos);
  EXPECT_NE(help.find("Scenes for --scene:\n  level_01, level_02, arena, shop\n"),
            std::string::npos)
      << help;
  // Without a scene list the heading is left out too, rather than standing over nothing.
  EXPECT_EQ(app::usage().find("Scenes"), std::string::npos);

  EXPECT_EQ(app::unknownScene("level01", scenes),
            "there is no scene \"level01\"; the scenes are:\n  level_01, level_02, arena, shop\n");

  // A long list breaks into lines of at most 100 columns.
  const std::vector<std::string> many(30, "a_scene_name");
  // Thirty names of 12 characters with ", " between them come to 418 characters, and 100 columns
  // hold at most seven names, so at least five lines are needed besides the heading.
  const std::string text = app::unknownScene("x", many);
  std::size_t start = 0, lines = 0;
  // Measures from one newline to the next, leaving the newline out. Text after the last newline
  // would go unmeasured, but the message ends in one, as the exact comparison above shows.
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    EXPECT_LE(end - start, 100u);
    ++lines;
  }
  EXPECT_GT(lines, 3u);
}

TEST(CommandLine, EveryOptionIsInTheUsageTextAndParsesWithAValue) {
  // A value each kind of placeholder accepts.
  const std::map<std::string, std::string> values = {
      {"N", "3"},        {"S", "0.5"},        {"NAME", "arena"},
      {"DIR", "/tmp/x"}, {"FILE", "x.json"},  {"TYPE", "Mixed"},
      {"LANG", "fr"},    {"WxH", "768x1024"}, {"PIXELS", "132,102,0,0"},
  };
  const std::string text = app::usage();
  for (const app::Option& option : app::options()) {
    SCOPED_TRACE(option.name);
    std::string label = std::string("  ") + option.name;
    if (option.alias) label += std::string(", ") + option.alias;
    if (option.argument) label += std::string(" ") + option.argument;
    // The label is rebuilt as the usage prints it: two spaces, name, alias, argument. The two
    // spaces after it keep a name from matching as the mere beginning of a longer one.
    EXPECT_NE(text.find(label + "  "), std::string::npos) << text;
    std::vector<std::vector<std::string>> spellings = {{option.name}};
    if (option.alias) spellings.push_back({option.alias});
    // Taken by copy, since the value is appended to `args`.
    for (Args args : spellings) {
      if (option.argument) {
        // A new placeholder needs an entry in `values`; without one the test stops here, before
        // `at` would throw. The value must also differ from the option's default, or the
        // comparison with a default `CommandLine` below fails.
        ASSERT_TRUE(values.count(option.argument)) << "no value for " << option.argument;
        args.push_back(values.at(option.argument));
      }
      std::string error;
      const auto cl = app::parseCommandLine(args, error);
      ASSERT_TRUE(cl) << error;
      // Catches an option that is accepted but not stored.
      EXPECT_NE(*cl, app::CommandLine{}) << "the option changed nothing";
    }
    if (option.argument) {
      std::string error;
      EXPECT_FALSE(app::parseCommandLine({option.name}, error));
      EXPECT_EQ(error, std::string(option.name) + " needs a value");
    }
  }
}

}  // namespace
