/// The colours that make one skin's player: body, head, visor, blade, trails and hit effects.
#pragma once

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/color.hpp"

namespace project {

/// Each colour becomes the whole colour (alpha included) of one part's own material; a trail's
/// width and fade along its length stay as the prefab authors them. The defaults are the
/// player prefab's own materials, so a skin that authors nothing looks like the prefab.
struct PlayerLook {
  engine::Color body{0.957f, 0.945f, 0.918f};   ///< the body cylinder
  engine::Color head = engine::Color::white();  ///< the head: most of what is seen from above
  engine::Color visor{0.153f, 0.192f, 0.239f};  ///< the band across the face
  engine::Color blade{0.498f, 0.953f, 1.f};     ///< the sword
  engine::Color bodyTrail{1, 1, 1, 0.6f};       ///< the ribbon behind a dash
  engine::Color swordTrail{0.3f, 0.95f, 1, 0.9f};
  engine::Color swordSparks{0.624f, 0.965f, 1.f};  ///< the sparks the blade sheds
  engine::Color slash{1, 1, 1, 0.9f};              ///< the arc over a slashed enemy
  engine::Color sparks{1.f, 0.886f, 0.478f};       ///< its sparks, and those of a hard bump

  static void reflect(engine::TypeInfo<PlayerLook>& t);
};

}  // namespace project
