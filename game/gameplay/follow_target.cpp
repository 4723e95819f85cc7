#include "game/gameplay/follow_target.hpp"

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"

namespace project {

void FollowTarget::onStart() {
  if (!target) {
    engine::Log::error("FollowTarget on \"" + sceneObject().name() + "\": target is not set");
    return;
  }
  _offset = target->position() - transform().position();
  started_ = true;
}

void FollowTarget::onFrameTick() {
  // Without an offset taken at the start, following would snap the object onto the target.
  if (!started_ || !target) return;
  transform().setPosition(target->position() - _offset);
}

}  // namespace project
