/*
 * Swaps the program of a dialogue runner whenever the watched program changes, then makes the
 * listeners of the runner variable attach again. The dialogue is started before that variable is
 * rewritten.
 */
#include "game/dialogue/yarn_program_switcher.hpp"

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"

namespace project::dialogue {

void YarnProgramSwitcher::OnValueChanged(const engine::Ref<engine::yarn::YarnProgram>& /*oldValue*/,
                                         const engine::Ref<engine::yarn::YarnProgram>& newValue) {
  const std::string where = "YarnProgramSwitcher \"" + sceneObject().name() + "\": ";
  engine::yarn::DialogueRunner* runner = _dialogueRunner.get();
  if (!runner) {
    if (!reportedRunner_)
      engine::Log::error(where + "_dialogueRunner is not set; no program is run");
    reportedRunner_ = true;
    return;
  }
  runner->Stop();
  runner->Clear();
  engine::yarn::YarnProgram* program = newValue.get();
  // Without a new program the runner stays stopped and empty, and the runner variable is not
  // written.
  if (!program) return;
  runner->Add(*program);
  runner->StartDialogue();
  DialogueRunnerVariable* variable = _dialogueRunnerVariable.get();
  // The dialogue is already started here; only the rebinding is skipped.
  if (!variable) {
    if (!reportedVariable_)
      engine::Log::error(where +
                         "_dialogueRunnerVariable is not set; command providers are not rebound");
    reportedVariable_ = true;
    return;
  }
  // Writing none first makes the second write a real change even when the variable already holds
  // this runner.
  variable->SetValue({});
  variable->SetValue(engine::Ref<engine::yarn::DialogueRunner>(runner));
}

}  // namespace project::dialogue
