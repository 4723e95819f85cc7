/// Gives scripts a command of an authored name that fires an animation trigger:
/// `<<wave Smile>>` sets the trigger "Smile".
#pragma once

#include <string>
#include <vector>

#include "engine/anim/animator.hpp"
#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/ref.hpp"
#include "game/bindings/reference_behaviour.hpp"
#include "game/dialogue/dialogue_runner_reference.hpp"

namespace project::dialogue {

/// Keeps its handler of `_commandHandlerName` on whichever runner the reference holds, as
/// `YarnOutcomeController` does. Without a command name it binds nothing (reported once).
class YarnAnimationController final
    : public common::variables::ReferenceBehaviour<engine::Ref<engine::yarn::DialogueRunner>,
                                                   DialogueRunnerVariable,
                                                   DialogueRunnerReference> {
 public:
  /// Sets the trigger named by the only parameter; with any other count it does nothing.
  void SetAnimatorTrigger(std::vector<std::string> parameters);

  void OnValueChanged(const engine::Ref<engine::yarn::DialogueRunner>& oldValue,
                      const engine::Ref<engine::yarn::DialogueRunner>& newValue) override;
  void onDestroy() override;

  static void reflect(engine::TypeInfo<YarnAnimationController>& t);

 private:
  engine::Ref<engine::anim::Animator> _animator;
  std::string _commandHandlerName;
  bool reportedName_ = false;
  bool reportedAnimator_ = false;
};

}  // namespace project::dialogue
