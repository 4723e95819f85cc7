/// The dialogue runner that scripts' command providers bind to.
#pragma once

#include "engine/core/ref.hpp"
#include "engine/yarn/dialogue_runner.hpp"
#include "game/bindings/variable_change_event.hpp"
#include "game/variables/variable.hpp"

namespace project::dialogue {

/// Holds the runner weakly: once its object is destroyed the variable reads null.
class DialogueRunnerVariable
    : public common::variables::Variable<engine::Ref<engine::yarn::DialogueRunner>> {
 public:
  static void reflect(engine::TypeInfo<DialogueRunnerVariable>& t);
};

class DialogueRunnerVariableChangeEvent
    : public common::variables::VariableChangeEvent<engine::Ref<engine::yarn::DialogueRunner>> {
 public:
  static void reflect(engine::TypeInfo<DialogueRunnerVariableChangeEvent>& t);
};

}  // namespace project::dialogue
