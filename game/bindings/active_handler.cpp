/*
 * Runs a show or hide routine for each value change, tagged with a generation number. A change
 * raises the number, and a routine that finds its own out of date ends before its next step.
 */
#include "game/bindings/active_handler.hpp"

#include <string>

namespace common::variables {

std::string ActiveHandler::where(const char* field) const {
  return "ActiveHandler on \"" + sceneObject().name() + "\", " + field;
}

void ActiveHandler::OnValueChanged(const bool& /*oldValue*/, const bool& newValue) {
  if (_routine) stopRoutine(_routine);
  // Cleared before the start, so that a change nested inside it finds no old handle to stop again.
  _routine = {};
  const std::uint64_t generation = ++generation_;
  const engine::RoutineHandle started =
      startRoutine(newValue ? Show(generation) : Hide(generation));
  // A change made while this routine began has started its own, which stays; this one is over.
  if (generation == generation_)
    _routine = started;
  else
    stopRoutine(started);
}

engine::Routine ActiveHandler::Show(std::uint64_t generation) {
  if (engine::SceneObject* target = _target.get()) target->setActive(true);
  if (generation != generation_) co_return;
  co_await _showAnimation.Play(where("_showAnimation"));
}

engine::Routine ActiveHandler::Hide(std::uint64_t generation) {
  co_await _hideAnimation.Play(where("_hideAnimation"));
  // A show begun as the hide animation ended must keep the target active.
  if (generation != generation_) co_return;
  if (engine::SceneObject* target = _target.get()) target->setActive(false);
}

}  // namespace common::variables
