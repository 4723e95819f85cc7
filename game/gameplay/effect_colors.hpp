/// The colours of the effects a player's hit spawns, so that a look reaches its slashes.
#pragma once

#include "engine/core/color.hpp"

namespace project {

/// Set on `PlayerVisuals` by the player's look; each effect's particle systems get their own
/// materials in these colours (see `Extensions::recolorParticles`).
struct EffectColors {
  engine::Color slash = engine::Color::white();   ///< the slash arc over a slashed enemy
  engine::Color sparks = engine::Color::white();  ///< its sparks and the collision sparks
};

}  // namespace project
