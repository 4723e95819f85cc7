/// A dialogue runner field: a constant (a runner component) or a `DialogueRunnerVariable`.
#pragma once

#include "game/dialogue/dialogue_runner_variable.hpp"
#include "game/variables/reference.hpp"

namespace project::dialogue {

class DialogueRunnerReference
    : public common::variables::Reference<engine::Ref<engine::yarn::DialogueRunner>,
                                          DialogueRunnerVariable> {
 public:
  using Reference::Reference;
  static void reflect(engine::TypeInfo<DialogueRunnerReference>& t);
};

}  // namespace project::dialogue
