/// Ready-made punches for game feel.
#pragma once

#include "engine/core/transform.hpp"
#include "engine/tween/tween.hpp"

namespace project {

struct Effects {
  /// Fraction of the world scale that `Bump` punches by.
  static constexpr float BumpScale = 0.7f;
  /// Seconds of game time that `Bump` lasts.
  static constexpr float BumpDuration = 0.3f;

  /// Punches the transform's scale by its world scale × `BumpScale` over `BumpDuration`, with
  /// two swings and full elasticity. The scale returns exactly to where it was.
  static engine::tween::Tween Bump(engine::Transform& transform);
};

}  // namespace project
