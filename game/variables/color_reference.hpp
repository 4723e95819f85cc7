/// A colour field: a constant or a `ColorVariable`.
#pragma once

#include "game/variables/color_variable.hpp"
#include "game/variables/reference.hpp"

namespace common::variables {

class ColorReference : public Reference<engine::Color, ColorVariable> {
 public:
  using Reference::Reference;
  static void reflect(engine::TypeInfo<ColorReference>& t);
};

}  // namespace common::variables
