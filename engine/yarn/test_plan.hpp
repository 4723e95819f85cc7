/// Test plans: what a script must deliver, step by step, and a runner that checks a compiled
/// program against one.
///
/// A plan has one step a line, `keyword: value` (the value taken literally, trimmed); `#` starts
/// a comment line. Steps: `line: T`, `option: T` (consecutive ones form one option set; a
/// trailing ` [disabled]` marks an unavailable one), `select: N` (from 1), `command: T`, `stop`,
/// `run: Node` (start again there, same storage) and `set: $v value`. When the plan ends the
/// dialogue must have ended too.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/yarn/library.hpp"
#include "engine/yarn/program.hpp"

namespace engine::yarn {

struct PlanStep {
  std::string keyword;
  std::string value;
  int line = 0;  ///< 1-based line of the plan
};

std::vector<PlanStep> readTestPlan(std::string_view text);

/// The standard library with the functions plans may rely on: `assert(bool)` (a false one fails
/// the plan), `add_three_operands(a, b, c)`, `dummy_number()` = 1, `dummy_bool()` = true and
/// `dummy_string()` = "string". Compile scripts run by a plan against it.
Library testPlanLibrary();

struct PlanResult {
  bool passed = true;
  int line = 0;           ///< the plan line of the first mismatch; 0 when past the last step
  std::string expected;   ///< in the plan's words: "line: Hi", "option: A | option: B"
  std::string delivered;  ///< what the dialogue gave instead, in the same words
  std::string failure;    ///< a failed assert or a runtime error, when that is the mismatch
  /// "plan.testplan:7: expected line: Hi, delivered command: wave"
  std::string message(std::string_view planName) const;
};

/// Runs `steps` against `program` with fresh storage, from `startNode`; with none, from the node
/// of a leading `run:` step, else from "Start".
PlanResult runTestPlan(const Program& program, const std::vector<PlanStep>& steps,
                       std::string_view startNode = {}, std::string_view locale = "en");

}  // namespace engine::yarn
