// slash --dialogue: a writer plays a script through the terminal's streams, or checks it against
// a test plan; the exit codes tell a shell script what happened.

#include "app/dialogue_player.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/command_line.hpp"

namespace {

// Drives the terminal dialogue player and the test plan checker over in-memory streams and
// compares the exit status with the exact text written to each stream. Unless a case brings its
// own source, the script below is used: its Start node jumps back to itself through the first
// option, so a changed variable shows on the next pass. A last test parses the command line
// options that name the script, node and plan.
const char* kScript =
    "title: Start\n---\n<<declare $n = 3>>\n"
    "Mae: I have {$n} [plural value={$n} one=\"apple\" other=\"apples\"/].\n"
    "<<wave {$n}>>\n"
    "-> Take one\n    <<set $n -= 1>>\n    <<jump Start>>\n"
    "-> Shout <<if $n > 5>>\n"
    "-> Leave\n===\n"
    "title: Shop\n---\nBea: {$n} left\n===\n";

struct Played {
  int status;
  std::string out, err;
};

Played play(const std::string& input, const std::string& node = {},
            const std::string& source = kScript) {
  std::istringstream in(input);
  std::ostringstream out, err;
  const int status = app::playDialogue({"mae.yarn", source, node}, in, out, err);
  return {status, out.str(), err.str()};
}

TEST(DialoguePlayer, PlaysLinesOptionsAndCommandsWithVariablesKeptForTheRun) {
  // Start offers three options, so 0 is out of range, 2 is refused because $n > 5 is false at 3,
  // and "shout" is no number. Then 1 lowers $n to 2 and replays the node, and 3 leaves.
  const Played p = play("0\n2\nshout\n1\n3\n");
  EXPECT_EQ(p.status, 0) << p.err;
  EXPECT_EQ(p.err, "");
  const std::string options = "  1. Take one\n  2. Shout  (unavailable)\n  3. Leave\n";
  EXPECT_EQ(p.out, "Mae: I have 3 apples.\n<<wave 3>>\n" + options +
                       "> type 1 to 3, or q to stop\n"
                       "> option 2 is unavailable\n"
                       "> type 1 to 3, or q to stop\n"
                       "> Mae: I have 2 apples.\n<<wave 2>>\n" +
                       options + "> (end)\n");

  // End of input and q both stop at the options; --node starts elsewhere.
  for (const char* input : {"", "q\n"}) {
    const Played stopped = play(input);
    EXPECT_EQ(stopped.status, 0);
    EXPECT_TRUE(stopped.out.ends_with("> \n(stopped)\n")) << stopped.out;
  }
  // The <<declare>> sits in Start, which does not run here, yet Shop prints 3: declared values are
  // in place whichever node opens the run.
  EXPECT_EQ(play("", "Shop").out, "Bea: 3 left\n(end)\n");

  const Played missing = play("", "Nowhere");
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.err, "error: mae.yarn has no node \"Nowhere\"\n");
  const Played broken = play("", "", "title: Start\n---\nHi\n<<jump Gone>>\n===\n");
  EXPECT_EQ(broken.status, 1);
  EXPECT_EQ(broken.out, "Hi\n");
  EXPECT_EQ(broken.err, "error: mae.yarn:4: jump to a missing node \"Gone\"\n");
}

TEST(DialoguePlayer, ChecksATestPlanWithExitCodes) {
  struct Case {
    const char* source;
    const char* plan;
    const char* node;
    int status;
    const char* err;
  };
  const Case cases[] = {
      {kScript,
       "line: Mae: I have 3 apples.\ncommand: wave 3\noption: Take one\n"
       "option: Shout [disabled]\noption: Leave\nselect: 3\n",
       "", 0, ""},
      {kScript, "line: Bea: 3 left\nstop\n", "Shop", 0, ""},
      {kScript, "# a plan\nline: Mae: I have 3 apple.\n", "", 1,
       "mae.testplan:2: expected line: Mae: I have 3 apple., delivered line: Mae: I have 3 "
       "apples.\n"},
      {"title: Start\n---\n[plural value=2 one=\"a\"/]\n===\n", "stop\n", "", 2,
       "error: mae.yarn:3: [plural]: needs an other=\"...\" case\nmae.yarn: 1 error\n"},
  };
  for (const Case& c : cases) {
    std::ostringstream out, err;
    EXPECT_EQ(
        app::checkDialoguePlan({"mae.yarn", c.source, c.node}, "mae.testplan", c.plan, out, err),
        c.status)
        << c.plan;
    EXPECT_EQ(err.str(), c.err);
    EXPECT_EQ(out.str(), c.status == 0 ? "mae.testplan: passed\n" : "");
  }
}

TEST(DialoguePlayer, TheCommandLineTakesItsOptions) {
  std::string error;
  auto cl = app::parseCommandLine(
      {"--dialogue", "a.yarn", "--node", "Shop", "--plan", "a.testplan", "--locale", "fr"}, error);
  ASSERT_TRUE(cl) << error;
  EXPECT_EQ(cl->dialogue, "a.yarn");
  EXPECT_EQ(cl->node, "Shop");
  EXPECT_EQ(cl->plan, "a.testplan");
  EXPECT_EQ(cl->locale, "fr");
}

}  // namespace
