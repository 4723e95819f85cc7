/// A shared colour.
#pragma once

#include "engine/core/color.hpp"
#include "game/variables/variable.hpp"

namespace common::variables {

/// Authored events cannot pass a colour, so only `ResetToDefaultValue` is callable from content.
class ColorVariable : public Variable<engine::Color> {
 public:
  static void reflect(engine::TypeInfo<ColorVariable>& t);
};

}  // namespace common::variables
