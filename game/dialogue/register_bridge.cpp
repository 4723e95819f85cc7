// Makes the dialogue bridge's components and variables nameable from content files, and gives
// scripts their object commands.
#include "engine/assets/type_registry.hpp"
#include "engine/yarn/object_command.hpp"
#include "game/dialogue/custom_variable_storage.hpp"
#include "game/dialogue/dialogue_runner_reference.hpp"
#include "game/dialogue/dialogue_runner_variable.hpp"
#include "game/dialogue/yarn_animation_controller.hpp"
#include "game/dialogue/yarn_command_set_int.hpp"
#include "game/dialogue/yarn_command_set_string.hpp"
#include "game/dialogue/yarn_outcome_controller.hpp"
#include "game/dialogue/yarn_program_reference.hpp"
#include "game/dialogue/yarn_program_switcher.hpp"
#include "game/dialogue/yarn_program_variable.hpp"

namespace pd = project::dialogue;

// Each string is the name content files use for the type, so a class can be renamed in code while
// its string has to stay. registerDialogueTypes adds these same names, so a change here belongs
// there too.
ENGINE_REGISTER(pd::CustomVariableStorage, "CustomVariableStorage");
ENGINE_REGISTER(pd::YarnCommandSetInt, "YarnCommandSetInt");
ENGINE_REGISTER(pd::YarnCommandSetString, "YarnCommandSetString");
ENGINE_REGISTER(pd::YarnOutcomeController, "YarnOutcomeController");
ENGINE_REGISTER(pd::YarnAnimationController, "YarnAnimationController");
ENGINE_REGISTER(pd::YarnProgramSwitcher, "YarnProgramSwitcher");
ENGINE_REGISTER(pd::DialogueRunnerVariable, "DialogueRunnerVariable");
ENGINE_REGISTER(pd::DialogueRunnerReference, "DialogueRunnerReference");
ENGINE_REGISTER(pd::YarnProgramVariable, "YarnProgramVariable");
ENGINE_REGISTER(pd::YarnProgramReference, "YarnProgramReference");
// A variable's change event is a type of its own and needs its own name, next to the variable and
// its reference.
ENGINE_REGISTER(pd::DialogueRunnerVariableChangeEvent, "DialogueRunnerVariableChangeEvent");
ENGINE_REGISTER(pd::YarnProgramVariableChangeEvent, "YarnProgramVariableChangeEvent");

namespace {

// The lambda runs when this constant is initialized, which is what registers the commands; the
// value itself is not read. The order against initializers in other source files is not defined,
// so nothing here may count on them having run.
const bool kObjectCommands = [] {
  engine::yarn::registerObjectCommand<pd::YarnCommandSetInt>(pd::YarnCommandSetInt::kCommandName,
                                                             &pd::YarnCommandSetInt::SetInt);
  engine::yarn::registerObjectCommand<pd::YarnCommandSetString>(
      pd::YarnCommandSetString::kCommandName, &pd::YarnCommandSetString::SetString);
  return true;
}();

}  // namespace
