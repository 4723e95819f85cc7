/// A sprite field: a constant sprite or a `SpriteVariable`.
#pragma once

#include "game/variables/reference.hpp"
#include "game/variables/sprite_variable.hpp"

namespace common::variables {

class SpriteReference : public Reference<engine::Ref<engine::render::Sprite>, SpriteVariable> {
 public:
  using Reference::Reference;
  static void reflect(engine::TypeInfo<SpriteReference>& t);
};

}  // namespace common::variables
