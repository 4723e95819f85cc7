/*
 * Once activated, waits for a target to come within a distance and then invokes an event; both are
 * read from their variables again each frame, so either may change while it watches.
 */
#include "game/gameplay/proximity_trigger.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "game/variables/float_variable.hpp"
#include "game/variables/transform_variable.hpp"

namespace project {

void ProximityTrigger::onStart() {
  // One that fires automatically on activation never needs to watch.
  if (_triggerAutomatically) return;
  const std::string who = "ProximityTrigger on \"" + sceneObject().name() + "\": ";
  if (!_target) engine::Log::error(who + "_target is not set; it will never fire");
  if (!_distance) engine::Log::error(who + "_distance is not set; it will never fire");
}

void ProximityTrigger::onFrameTick() {
  // Missing variables were reported at the start; watching without them is skipped.
  if (_triggered || !_activated || !_target || !_distance) return;
  engine::Transform* target = _target->Value().get();
  // A variable that holds no object only postpones the check, since the next frame looks again.
  if (!target) return;
  if (engine::Vec3::distance(transform().position(), target->position()) <= _distance->Value())
    fire();
}

void ProximityTrigger::Activate() {
  _activated = true;
  if (_triggerAutomatically) fire();
}

void ProximityTrigger::SetDistance(common::variables::FloatVariable* distance) {
  _distance = distance;
}

void ProximityTrigger::SetTarget(common::variables::TransformVariable* target) {
  _target = target;
}

void ProximityTrigger::fire() {
  // Set before the event runs, so that listeners already see `Triggered()` as true and the
  // per-frame check is closed whatever they do.
  _triggered = true;
  _onTrigger.invoke();
}

}  // namespace project
