/*
 * Starts a scale punch sized by world scale: a lossyScale of 2 punches by 1.4.
 */
#include "game/feel/effects.hpp"

#include "engine/tween/shortcuts.hpp"

namespace project {

engine::tween::Tween Effects::Bump(engine::Transform& transform) {
  return engine::tween::punchScale(transform, transform.lossyScale() * BumpScale, BumpDuration, 2,
                                   1);
}

}  // namespace project
