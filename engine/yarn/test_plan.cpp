/*
 * Plays a program against a written plan and reports the first difference. `readTestPlan` turns
 * the text into steps, and `runTestPlan` walks them with a dialogue and variable storage made for
 * that run. The steps set, run and select act on the dialogue, while line, option, command and
 * stop pull its next event and compare it. After the last step the dialogue has to be complete.
 * PlanResult carries the outcome, which `message` puts into words.
 */
#include "engine/yarn/test_plan.hpp"

#include <memory>

#include "engine/yarn/dialogue.hpp"

namespace engine::yarn {
namespace {

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

/// The next event a plan compares against: node starts and completes are not part of plans.
const DialogueEvent& nextShown(Dialogue& d) {
  // Returns the reference that `next` gave, so callers finish with one event before they pull
  // another.
  for (;;) {
    const DialogueEvent& e = d.next();
    if (e.kind != EventKind::NodeStart && e.kind != EventKind::NodeComplete) return e;
  }
}

std::string optionWords(const Option& o) {
  // A plan has to spell out the suffix for an option that cannot be chosen: `option: Leave
  // [disabled]`.
  return "option: " + std::string(trimmed(o.line.text)) + (o.enabled ? "" : " [disabled]");
}

/// An event in the plan's own words.
std::string describe(const DialogueEvent& e) {
  switch (e.kind) {
    case EventKind::Line:
      return "line: " + std::string(trimmed(e.line.text));
    case EventKind::Options: {
      std::string s;
      for (const Option& o : e.options) s += (s.empty() ? "" : " | ") + optionWords(o);
      return s;
    }
    case EventKind::Command:
      return "command: " + e.command;
    // DialogueComplete lands here and reads as the plan's own `stop`.
    default:
      return "stop";
  }
}

// The host functions' state for one run: the asserts that failed.
struct Asserts {
  // Counts passed asserts too, so "assert #3 failed" means the third assert call of the run.
  int calls = 0;
  std::string firstFailure;
};

// The assert function shares ownership of `asserts`, so the record lives as long as any copy of
// the library.
Library planLibrary(const std::shared_ptr<Asserts>& asserts) {
  Library lib = Library::standard();
  lib.add("assert", {Type::Bool}, Type::Void, [asserts](std::span<const Value> a) {
    ++asserts->calls;
    if (!a[0].asBool() && asserts->firstFailure.empty())
      asserts->firstFailure = "assert #" + std::to_string(asserts->calls) + " failed";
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

}  // namespace

std::vector<PlanStep> readTestPlan(std::string_view text) {
  std::vector<PlanStep> steps;
  int number = 0;
  // `number` also counts blank and comment lines, so a step's number is its line in the plan text.
  // The loop ends because `start` goes one past the size after the last line.
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    ++number;
    const std::string_view line = trimmed(text.substr(start, end - start));
    start = end + 1;
    if (line.empty() || line.starts_with("#")) continue;
    // Only the first colon splits, so `line: Ann: hello` gives the keyword `line` and the value
    // `Ann: hello`.
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos)
      steps.push_back({std::string(line), {}, number});
    else
      steps.push_back({std::string(trimmed(line.substr(0, colon))),
                       std::string(trimmed(line.substr(colon + 1))), number});
  }
  return steps;
}

// Has the same names and signatures as the library used in a run, so scripts can be compiled
// against it. Its assert record cannot be reached by the caller.
Library testPlanLibrary() {
  return planLibrary(std::make_shared<Asserts>());
}

std::string PlanResult::message(std::string_view planName) const {
  if (passed) return {};
  std::string where = std::string(planName) + ":" + (line > 0 ? std::to_string(line) : "end");
  if (!failure.empty()) return where + ": " + failure;
  return where + ": expected " + expected + ", delivered " + delivered;
}

PlanResult runTestPlan(const Program& program, const std::vector<PlanStep>& steps,
                       std::string_view startNode, std::string_view locale) {
  auto asserts = std::make_shared<Asserts>();
  MemoryVariableStorage storage;
  Dialogue dialogue(program, storage, planLibrary(asserts));
  dialogue.setLocale(locale);
  PlanResult result;
  auto mismatch = [&result](int line, std::string expected, std::string delivered) {
    result.passed = false;
    result.line = line;
    result.expected = std::move(expected);
    result.delivered = std::move(delivered);
    return result;
  };
  // A fault while running (a failed assert, a runtime error) is the mismatch at `line`.
  auto faulted = [&](int line) {
    // A failed assert is reported ahead of the dialogue's own error.
    std::string fault =
        !asserts->firstFailure.empty() ? asserts->firstFailure : dialogue.lastError();
    if (fault.empty()) return false;
    result.passed = false;
    result.line = line;
    result.failure = std::move(fault);
    return true;
  };

  // The caller's node comes first, then a leading `run` step, then "Start". `first` becomes 1 only
  // when that `run` step was used here, so that it is not run again in the loop.
  std::size_t first = 0;
  std::string start(startNode);
  if (start.empty() && !steps.empty() && steps[0].keyword == "run") {
    start = steps[0].value;
    first = 1;
  }
  if (start.empty()) start = "Start";
  if (!dialogue.setNode(start)) {
    result.passed = false;
    result.line = first == 1 ? steps[0].line : 0;
    result.failure = "there is no node \"" + start + "\" to start at";
    return result;
  }

  for (std::size_t i = first; i < steps.size(); ++i) {
    const PlanStep& step = steps[i];
    const std::string words = step.keyword + (step.value.empty() ? "" : ": " + step.value);
    if (step.keyword == "set") {
      // Only the first space splits: `set: $name Ann Lee` stores the text "Ann Lee", `set: $gold
      // 12` the number 12. The value is stored at once, so the step belongs before the event that
      // depends on it.
      const std::size_t space = step.value.find(' ');
      if (space == std::string::npos) {
        result.passed = false;
        result.line = step.line;
        result.failure = "set needs a variable and a value (set: $v 1)";
        return result;
      }
      const std::string name = step.value.substr(0, space);
      const std::string text(trimmed(std::string_view(step.value).substr(space + 1)));
      double number = 0;
      if (text == "true" || text == "false")
        storage.set(name, Value(text == "true"));
      else if (parseNumber(text, number))
        storage.set(name, Value(number));
      else
        storage.set(name, Value(text));
    } else if (step.keyword == "run") {
      if (!dialogue.setNode(step.value)) {
        result.passed = false;
        result.line = step.line;
        result.failure = "there is no node \"" + step.value + "\" to run";
        return result;
      }
    } else if (step.keyword == "line" || step.keyword == "command" || step.keyword == "stop") {
      const DialogueEvent& e = nextShown(dialogue);
      // Checked before the comparison, so the report names the cause and not just the event that
      // came of it. A fault fails the step even if the event matches.
      if (faulted(step.line)) return result;
      const bool same =
          (step.keyword == "line" && e.kind == EventKind::Line &&
           trimmed(e.line.text) == step.value) ||
          (step.keyword == "command" && e.kind == EventKind::Command && e.command == step.value) ||
          (step.keyword == "stop" && e.kind == EventKind::DialogueComplete);
      if (!same) return mismatch(step.line, words, describe(e));
    } else if (step.keyword == "option") {
      std::string expected;
      const int line = step.line;
      std::vector<std::string> want;
      // All options arrive in one event, so neighbouring option steps are gathered and compared as
      // a group, in order and in full.
      for (; i < steps.size() && steps[i].keyword == "option"; ++i) {
        want.push_back("option: " + steps[i].value);
        expected += (expected.empty() ? "" : " | ") + want.back();
      }
      // The inner loop stops one past the last option step, and the outer loop adds one again.
      // With options at steps 3 and 4, `i` goes from 5 back to 4, and step 5 comes next.
      --i;
      const DialogueEvent& e = nextShown(dialogue);
      if (faulted(line)) return result;
      bool same = e.kind == EventKind::Options && e.options.size() == want.size();
      for (std::size_t k = 0; same && k < want.size(); ++k)
        same = optionWords(e.options[k]) == want[k];
      if (!same) return mismatch(line, expected, describe(e));
    } else if (step.keyword == "select") {
      double n = 0;
      // Plans count options from 1 and `selectOption` from 0, so `select: 2` passes 1. The test
      // for `n < 1` comes before the subtraction, where 0 would wrap to a huge index.
      if (!parseNumber(step.value, n) || n < 1 ||
          !dialogue.selectOption(static_cast<std::size_t>(n) - 1)) {
        result.passed = false;
        result.line = step.line;
        result.failure = "cannot select option " + step.value +
                         (dialogue.waitingForOption() ? "" : ": no options are waiting");
        return result;
      }
    } else {
      result.passed = false;
      result.line = step.line;
      result.failure = "unknown step \"" + step.keyword + "\"";
      return result;
    }
  }
  // Events left over after the last step fail the plan. A plan that ends in `stop` pulls once more
  // here and needs DialogueComplete again.
  const DialogueEvent& end = nextShown(dialogue);
  if (faulted(0)) return result;
  if (end.kind != EventKind::DialogueComplete) return mismatch(0, "stop", describe(end));
  return result;
}

}  // namespace engine::yarn
