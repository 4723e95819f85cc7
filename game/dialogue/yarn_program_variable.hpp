/// The compiled dialogue program a chat screen plays.
#pragma once

#include "engine/core/ref.hpp"
#include "engine/yarn/yarn_program.hpp"
#include "game/bindings/variable_change_event.hpp"
#include "game/variables/variable.hpp"

namespace project::dialogue {

/// Written with a program asset ("dialogue/chat_mia"); a `YarnProgramSwitcher` restarts its
/// runner with each new one.
class YarnProgramVariable
    : public common::variables::Variable<engine::Ref<engine::yarn::YarnProgram>> {
 public:
  static void reflect(engine::TypeInfo<YarnProgramVariable>& t);
};

class YarnProgramVariableChangeEvent
    : public common::variables::VariableChangeEvent<engine::Ref<engine::yarn::YarnProgram>> {
 public:
  static void reflect(engine::TypeInfo<YarnProgramVariableChangeEvent>& t);
};

}  // namespace project::dialogue
