/// A dialogue program field: a constant (a program asset) or a `YarnProgramVariable`.
#pragma once

#include "game/dialogue/yarn_program_variable.hpp"
#include "game/variables/reference.hpp"

namespace project::dialogue {

class YarnProgramReference
    : public common::variables::Reference<engine::Ref<engine::yarn::YarnProgram>,
                                          YarnProgramVariable> {
 public:
  using Reference::Reference;
  static void reflect(engine::TypeInfo<YarnProgramReference>& t);
};

}  // namespace project::dialogue
