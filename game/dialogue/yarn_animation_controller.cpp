/*
 * Ties a script command to an animator trigger. OnValueChanged moves the handler from the old
 * runner to the new one, the handler passes its words to SetAnimatorTrigger, and onDestroy takes
 * it off the runner held at that time.
 */
#include "game/dialogue/yarn_animation_controller.hpp"

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"

namespace project::dialogue {

void YarnAnimationController::SetAnimatorTrigger(std::vector<std::string> parameters) {
  if (parameters.size() != 1) return;
  engine::anim::Animator* animator = _animator.get();
  if (!animator) {
    // The flag keeps a command that a script repeats from logging the same error each time.
    if (!reportedAnimator_)
      engine::Log::error("YarnAnimationController \"" + sceneObject().name() +
                         "\": _animator is not set; <<" + _commandHandlerName + ">> does nothing");
    reportedAnimator_ = true;
    return;
  }
  animator->setTrigger(parameters.front());
}

void YarnAnimationController::OnValueChanged(
    const engine::Ref<engine::yarn::DialogueRunner>& oldValue,
    const engine::Ref<engine::yarn::DialogueRunner>& newValue) {
  if (_commandHandlerName.empty()) {
    if (!reportedName_)
      engine::Log::error("YarnAnimationController \"" + sceneObject().name() +
                         "\": _commandHandlerName is empty; no command is added");
    reportedName_ = true;
    return;
  }
  // The old runner is released first, so a change that names the same runner on both sides still
  // ends with the handler added.
  if (engine::yarn::DialogueRunner* old = oldValue.get())
    old->RemoveCommandHandler(_commandHandlerName);
  // The handler holds a bare `this`, so it checks the handle before touching any member, in case a
  // runner calls it after this component is gone.
  if (engine::yarn::DialogueRunner* runner = newValue.get())
    runner->AddCommandHandler(_commandHandlerName,
                              [this, self = handle()](std::vector<std::string> parameters) {
                                if (engine::Object::isAlive(self))
                                  SetAnimatorTrigger(std::move(parameters));
                              });
}

void YarnAnimationController::onDestroy() {
  if (_commandHandlerName.empty()) return;
  if (engine::yarn::DialogueRunner* runner = Value().get())
    runner->RemoveCommandHandler(_commandHandlerName);
}

}  // namespace project::dialogue
