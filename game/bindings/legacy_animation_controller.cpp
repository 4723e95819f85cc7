/*
 * Starts, offsets and pauses a clip player's default clip, looking the clip up anew on each call.
 */
#include "game/bindings/legacy_animation_controller.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"

namespace common::variables {

engine::anim::ClipState* LegacyAnimationController::defaultClip() {
  engine::anim::ClipPlayer* player = _animation.get();
  engine::anim::ClipState* clip = player ? player->defaultState() : nullptr;
  // The flag is never reset, so enabling and pausing share a single error line.
  if (!clip && !reported_) {
    reported_ = true;
    engine::Log::error(
        "LegacyAnimationController on \"" + sceneObject().name() + "\": " +
        (player ? "the ClipPlayer on \"" + player->sceneObject().name() + "\" has no default clip"
                : std::string("no clip player (_animation)")));
  }
  return clip;
}

void LegacyAnimationController::onEnable() {
  engine::anim::ClipState* clip = defaultClip();
  if (!clip) return;
  // Set before the early return, so a paused clip regains its speed even without automatic play.
  clip->speed = 1;
  if (!_playOffsetAnimationAutomatically) return;
  clip->time = _offset;
  // A non-null clip came from _animation, so no further null check is needed.
  _animation->play(clip->name);
}

void LegacyAnimationController::PauseAnimation() {
  if (!_canBePaused) return;
  if (engine::anim::ClipState* clip = defaultClip()) clip->speed = 0;
}

}  // namespace common::variables
