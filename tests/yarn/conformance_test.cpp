// Runs every script of the conformance corpus against its test plan, and checks that every
// script the language forbids is refused with an error on the offending line.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/yarn/compiler.hpp"
#include "engine/yarn/dialogue.hpp"
#include "support/paths.hpp"

namespace {

namespace fs = std::filesystem;
using namespace engine::yarn;

const fs::path kCorpus = testsupport::sourceDir() / "tests/yarn/corpus";

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return std::string(s);
}

struct Step {
  std::string keyword;
  std::string value;
  int line = 0;
};

std::vector<Step> readPlan(const std::string& text) {
  std::vector<Step> steps;
  std::istringstream in(text);
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    ++number;
    const std::string line = trimmed(raw);
    if (line.empty() || line.starts_with("#")) continue;
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos)
      steps.push_back({line, {}, number});
    else
      steps.push_back({trimmed(line.substr(0, colon)), trimmed(line.substr(colon + 1)), number});
  }
  return steps;
}

std::vector<std::string> caseNames() {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(kCorpus / "cases", ec))
    if (entry.path().extension() == ".yarn") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

/// The plan runner's host functions; `assert` records each failure with the call's number.
Library caseLibrary(std::vector<std::string>& failures, int& asserts) {
  Library lib = Library::standard();
  lib.add("assert", {Type::Bool}, Type::Void, [&failures, &asserts](std::span<const Value> a) {
    ++asserts;
    if (!a[0].asBool()) failures.push_back("assert #" + std::to_string(asserts) + " failed");
    return Value();
  });
  lib.add("add_three_operands", {Type::Number, Type::Number, Type::Number}, Type::Number,
          [](std::span<const Value> a) {
            return Value(a[0].asNumber() + a[1].asNumber() + a[2].asNumber());
          });
  lib.add("dummy_number", {}, Type::Number, [](std::span<const Value>) { return Value(1); });
  lib.add("dummy_bool", {}, Type::Bool, [](std::span<const Value>) { return Value(true); });
  lib.add("dummy_string", {}, Type::String, [](std::span<const Value>) { return Value("string"); });
  return lib;
}

/// The next event a plan compares against: node starts and completes are not part of plans.
const DialogueEvent& nextShown(Dialogue& d) {
  for (;;) {
    const DialogueEvent& e = d.next();
    if (e.kind != EventKind::NodeStart && e.kind != EventKind::NodeComplete) return e;
  }
}

std::string describe(const DialogueEvent& e) {
  switch (e.kind) {
    case EventKind::Line:
      return "line \"" + e.line.text + "\"";
    case EventKind::Options:
      return std::to_string(e.options.size()) + " option(s)";
    case EventKind::Command:
      return "command \"" + e.command + "\"";
    case EventKind::DialogueComplete:
      return "the end of the dialogue";
    default:
      return "a node event";
  }
}

class CorpusCase : public testing::TestWithParam<std::string> {};

TEST_P(CorpusCase, DeliversWhatItsPlanSays) {
  const fs::path base = kCorpus / "cases" / GetParam();
  std::vector<std::string> failures;
  int asserts = 0;
  Library library = caseLibrary(failures, asserts);
  CompileResult compiled =
      compile(readFile(base.string() + ".yarn"), GetParam() + ".yarn", library);
  for (const Diagnostic& d : compiled.errors) ADD_FAILURE() << d.text();
  ASSERT_TRUE(compiled.ok());

  MemoryVariableStorage storage;
  Dialogue dialogue(compiled.program, storage, library);
  ASSERT_TRUE(dialogue.setNode("Start"));
  const std::vector<Step> steps = readPlan(readFile(base.string() + ".testplan"));
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const Step& step = steps[i];
    SCOPED_TRACE(GetParam() + ".testplan:" + std::to_string(step.line));
    if (step.keyword == "set") {
      const std::size_t space = step.value.find(' ');
      ASSERT_NE(space, std::string::npos);
      const std::string name = step.value.substr(0, space);
      const std::string text = trimmed(step.value.substr(space + 1));
      double number = 0;
      if (text == "true" || text == "false")
        storage.set(name, Value(text == "true"));
      else if (parseNumber(text, number))
        storage.set(name, Value(number));
      else
        storage.set(name, Value(text));
    } else if (step.keyword == "run") {
      ASSERT_TRUE(dialogue.setNode(step.value));
    } else if (step.keyword == "line") {
      const DialogueEvent& e = nextShown(dialogue);
      ASSERT_EQ(e.kind, EventKind::Line) << "got " << describe(e);
      EXPECT_EQ(trimmed(e.line.text), step.value);
    } else if (step.keyword == "command") {
      const DialogueEvent& e = nextShown(dialogue);
      ASSERT_EQ(e.kind, EventKind::Command) << "got " << describe(e);
      EXPECT_EQ(e.command, step.value);
    } else if (step.keyword == "option") {
      std::vector<std::string> expected;
      for (; i < steps.size() && steps[i].keyword == "option"; ++i)
        expected.push_back(steps[i].value);
      --i;
      const DialogueEvent& e = nextShown(dialogue);
      ASSERT_EQ(e.kind, EventKind::Options) << "got " << describe(e);
      std::vector<std::string> got;
      for (const Option& o : e.options)
        got.push_back(trimmed(o.line.text) + (o.enabled ? "" : " [disabled]"));
      EXPECT_EQ(got, expected);
    } else if (step.keyword == "select") {
      ASSERT_TRUE(dialogue.selectOption(static_cast<std::size_t>(std::stoi(step.value) - 1)));
    } else if (step.keyword == "stop") {
      const DialogueEvent& e = nextShown(dialogue);
      EXPECT_EQ(e.kind, EventKind::DialogueComplete) << "got " << describe(e);
    } else {
      FAIL() << "unknown step \"" << step.keyword << "\"";
    }
  }
  const DialogueEvent& end = nextShown(dialogue);
  EXPECT_EQ(end.kind, EventKind::DialogueComplete) << "after the plan: " << describe(end);
  EXPECT_TRUE(dialogue.lastError().empty()) << dialogue.lastError();
  EXPECT_EQ(failures, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusCase, testing::ValuesIn(caseNames()),
                         [](const testing::TestParamInfo<std::string>& info) {
                           return info.param;
                         });

TEST(CorpusCases, AreFound) {
  EXPECT_FALSE(caseNames().empty()) << kCorpus;
}

TEST(MustFail, EachScriptIsRefusedAtTheOffendingLine) {
  struct Case {
    const char* file;
    int line;
  };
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
    EXPECT_EQ(r.errors.front().line, c.line) << r.errors.front().text();
    EXPECT_TRUE(r.errors.front().text().starts_with(std::string(c.file) + ":" +
                                                    std::to_string(c.line) + ": "))
        << r.errors.front().text();
    EXPECT_TRUE(r.program.nodes.empty());
  }
}

}  // namespace
