/// Helpers for interface rectangles.
#pragma once

#include "engine/core/vector.hpp"
#include "engine/widgets/rect_transform.hpp"

namespace common::variables {

class RectTransformExtensions {
 public:
  /// Changes the rectangle's pivot without moving it on screen: its local position moves by
  /// minus size × (old pivot − new pivot) on x and y (z kept). Nothing happens without one.
  static void SetPivot(engine::widgets::RectTransform* rectTransform, engine::Vec2 pivot);
};

}  // namespace common::variables
