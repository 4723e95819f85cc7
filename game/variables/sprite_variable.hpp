/// A shared sprite image.
#pragma once

#include "engine/core/ref.hpp"
#include "engine/render/sprite.hpp"
#include "game/variables/variable.hpp"

namespace common::variables {

// Shares a Ref to a sprite, so a write swaps which sprite is shown to readers, not its pixels.
class SpriteVariable : public Variable<engine::Ref<engine::render::Sprite>> {
 public:
  static void reflect(engine::TypeInfo<SpriteVariable>& t);
};

}  // namespace common::variables
