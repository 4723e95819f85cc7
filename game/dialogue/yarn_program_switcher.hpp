/// Restarts a dialogue runner with each new program the program variable gets.
#pragma once

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/ref.hpp"
#include "engine/yarn/dialogue_runner.hpp"
#include "game/bindings/reference_behaviour.hpp"
#include "game/dialogue/dialogue_runner_variable.hpp"
#include "game/dialogue/yarn_program_reference.hpp"

namespace project::dialogue {

/// On each change: stops the runner and unloads its programs; with a new program, loads it,
/// starts at the runner's start node, then writes none and the runner again into
/// `_dialogueRunnerVariable` so that every command provider binds to it afresh.
class YarnProgramSwitcher final
    : public common::variables::ReferenceBehaviour<engine::Ref<engine::yarn::YarnProgram>,
                                                   YarnProgramVariable, YarnProgramReference> {
 public:
  void OnValueChanged(const engine::Ref<engine::yarn::YarnProgram>& oldValue,
                      const engine::Ref<engine::yarn::YarnProgram>& newValue) override;

  static void reflect(engine::TypeInfo<YarnProgramSwitcher>& t);

 private:
  engine::Ref<engine::yarn::DialogueRunner> _dialogueRunner;
  engine::Ref<DialogueRunnerVariable> _dialogueRunnerVariable;
  bool reportedRunner_ = false;
  bool reportedVariable_ = false;
};

}  // namespace project::dialogue
