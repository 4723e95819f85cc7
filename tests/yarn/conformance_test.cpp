// Runs every script of the conformance corpus against its test plan, and checks that every
// script the language forbids is refused with an error on the offending line.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/yarn/compiler.hpp"
#include "engine/yarn/test_plan.hpp"
#include "support/paths.hpp"

namespace {

namespace fs = std::filesystem;
using namespace engine::yarn;

// Runs the compiler over a corpus folder in both directions: accepted scripts are played against
// their test plans, and forbidden ones must report an error at a known line. The accepted cases
// come from the directory listing, so a new .yarn file with a .testplan of the same stem becomes a
// test by itself. The forbidden ones are listed by hand with their lines, and that list is
// compared with the folder. The plan runner gets its own test on inline plans, since the corpus
// results depend on it noticing a mismatch.
const fs::path kCorpus = testsupport::sourceDir() / "tests/yarn/corpus";

// Binary mode keeps the line endings as they are on disk. A file that cannot be opened gives an
// empty string rather than an error, so a missing plan is read as an empty one.
std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Sorted because directory iteration has no fixed order. The error code turns a missing folder
// into an empty list instead of an exception while tests are being registered; AreFound then
// reports it.
std::vector<std::string> caseNames() {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(kCorpus / "cases", ec))
    if (entry.path().extension() == ".yarn") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

class CorpusCase : public testing::TestWithParam<std::string> {};

TEST_P(CorpusCase, DeliversWhatItsPlanSays) {
  const fs::path base = kCorpus / "cases" / GetParam();
  CompileResult compiled =
      compile(readFile(base.string() + ".yarn"), GetParam() + ".yarn", testPlanLibrary());
  // Reports every diagnostic before the assertion below ends the test.
  for (const Diagnostic& d : compiled.errors) ADD_FAILURE() << d.text();
  ASSERT_TRUE(compiled.ok());
  const PlanResult result =
      runTestPlan(compiled.program, readTestPlan(readFile(base.string() + ".testplan")));
  EXPECT_TRUE(result.passed) << result.message(GetParam() + ".testplan");
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusCase, testing::ValuesIn(caseNames()),
                         [](const testing::TestParamInfo<std::string>& info) {
                           // GoogleTest allows only letters, digits and underscores in this name,
                           // so the files in cases must be named that way.
                           return info.param;
                         });

// The runner itself: where a plan starts, and how it names the first step that fails.
TEST(TestPlan, ReportsTheFirstMismatchAtItsPlanLine) {
  // Start has a disabled second option; Other ends in an assertion that fails while $n keeps its
  // declared 2.
  const char* script =
      "title: Start\n---\nHi\n<<wave 2>>\n-> A\n-> B <<if false>>\nBye\n===\n"
      "title: Other\n---\n<<declare $n = 2>>\n"
      "[plural value={$n} one=\"% cat\" other=\"% cats\"/]\n<<call assert($n == 3)>>\n===\n";
  struct Case {
    const char* plan;
    const char* start;
    const char* message;  // empty: the plan passes
  };
  // The number after "p:" is the plan's own line, comments included, and "p:end" means the plan
  // ran out first. Neighbouring options are compared as one group and reported at the first of
  // them. In the plan that sets $n to 3, the second run keeps that value over the declared 2, so
  // the assertion holds.
  const Case cases[] = {
      {"line: Hi\ncommand: wave 2\noption: A\noption: B [disabled]\nselect: 1\nline: Bye\nstop", "",
       ""},
      {"# comment\nline: Hi\ncommand: wave 3\n", "",
       "p:3: expected command: wave 3, delivered "
       "command: wave 2"},
      {"line: Hi\ncommand: wave 2\noption: A\noption: B\n", "",
       "p:3: expected option: A | option: B, delivered option: A | option: B [disabled]"},
      {"line: Hi\ncommand: wave 2\noption: A\noption: B [disabled]\nselect: 2\n", "",
       "p:5: cannot select option 2"},
      {"line: Hi\n", "", "p:end: expected stop, delivered command: wave 2"},
      {"line: Hi\nstop\n", "", "p:2: expected stop, delivered command: wave 2"},
      {"bogus: 1\n", "", "p:1: unknown step \"bogus\""},
      // A plan may start in another node: given by the caller, or by a leading run step.
      {"line: 2 cats\n", "Other", "p:end: assert #1 failed"},
      {"run: Other\nset: $n 3\nrun: Other\nline: 3 cats\n", "", ""},
      {"run: Missing\n", "", "p:1: there is no node \"Missing\" to start at"},
  };
  CompileResult compiled = compile(script, "s.yarn", testPlanLibrary());
  ASSERT_TRUE(compiled.ok()) << compiled.errors.front().text();
  for (const Case& c : cases) {
    const PlanResult r = runTestPlan(compiled.program, readTestPlan(c.plan), c.start);
    EXPECT_EQ(r.message("p"), c.message) << c.plan;
    EXPECT_EQ(r.passed, std::string(c.message).empty()) << c.plan;
  }
}

// An empty listing registers no corpus cases, so this names the folder that was searched.
TEST(CorpusCases, AreFound) {
  EXPECT_FALSE(caseNames().empty()) << kCorpus;
}

TEST(MustFail, EachScriptIsRefusedAtTheOffendingLine) {
  struct Case {
    const char* file;
    int line;
  };
  // Keep these sorted by file name: the folder's names are sorted before the comparison, the list
  // is not.
  const Case cases[] = {
      {"Commands-NewlinesNotPermittedInCommands.yarn", 3},
      {"DuplicateLineTags.yarn", 10},
      {"IncorrectIndentation-IndentedLinesFollowingOptionsMustHaveContent.yarn", 4},
      {"Inference-FunctionsCannotChangeType.yarn", 9},
      {"Jumps-ExpressionsMustBeStrings.yarn", 5},
      {"Variables-MustBeAbleToInferDefinition.yarn", 5},
  };
  std::vector<std::string> listed, present;
  for (const Case& c : cases) listed.push_back(c.file);
  for (const auto& entry : fs::directory_iterator(kCorpus / "must-fail"))
    present.push_back(entry.path().filename().string());
  std::sort(present.begin(), present.end());
  EXPECT_EQ(present, listed) << "a must-fail script without an expected line";

  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    CompileResult r = compile(readFile(kCorpus / "must-fail" / c.file), c.file);
    ASSERT_FALSE(r.ok());
    // Only the first error is held to the line; further ones may follow it.
    EXPECT_EQ(r.errors.front().line, c.line) << r.errors.front().text();
    EXPECT_TRUE(r.errors.front().text().starts_with(std::string(c.file) + ":" +
                                                    std::to_string(c.line) + ": "))
        << r.errors.front().text();
    // A refused script leaves no nodes behind, so nothing half compiled can be played.
    EXPECT_TRUE(r.program.nodes.empty());
  }
}

}  // namespace
