/// The hook through which animation clips change a colour they do not own.
#pragma once

#include "engine/core/color.hpp"

namespace engine::anim {

/// A component whose colour clips may animate ("materialColor.r" ... ".a" curves) implements
/// this; a mesh renderer gives its material's colour. The animator writes it every frame a clip
/// animates it, through the first component of the curve's object that implements it.
class AnimatedColor {
 public:
  virtual ~AnimatedColor() = default;
  virtual Color animatedColor() const = 0;
  virtual void setAnimatedColor(Color color) = 0;
};

}  // namespace engine::anim
