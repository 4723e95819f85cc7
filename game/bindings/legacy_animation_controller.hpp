/// Restarts a legacy clip player's default clip on enable, optionally from an offset, and pauses
/// it on request.
#pragma once

#include "engine/anim/clip_player.hpp"
#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace common::variables {

/// Enabling it sets the speed of `_animation`'s default clip to 1 and, with
/// `_playOffsetAnimationAutomatically`, puts that clip at `_offset` seconds and plays it (so that
/// many copies of one prop do not move in step). `PauseAnimation()`, with `_canBePaused`, holds
/// the clip where it is until the next enable. A missing clip player or default clip is an
/// authoring error: one error line, and nothing else happens.
class LegacyAnimationController : public engine::Component {
 public:
  void onEnable() override;
  /// Bound to authored events.
  void PauseAnimation();

  void setAnimation(engine::anim::ClipPlayer* player) { _animation = player; }
  void setOffset(bool playAutomatically, float seconds) {
    _playOffsetAnimationAutomatically = playAutomatically;
    _offset = seconds;
  }
  void setCanBePaused(bool canBePaused) { _canBePaused = canBePaused; }

  static void reflect(engine::TypeInfo<LegacyAnimationController>& t);

 protected:
  engine::Ref<engine::anim::ClipPlayer> _animation;
  bool _playOffsetAnimationAutomatically = false;
  float _offset = 0;  // seconds
  bool _canBePaused = true;

 private:
  engine::anim::ClipState* defaultClip();

  bool reported_ = false;
};

}  // namespace common::variables
