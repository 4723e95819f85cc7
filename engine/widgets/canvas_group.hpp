/// Fades and switches a whole subtree of widgets at once.
#pragma once

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/component.hpp"

namespace engine::widgets {

/// Its values combine with those of the groups above it (alphas multiply, switches all have to
/// be on) unless `ignoreParentGroups`.
class CanvasGroup final : public Component {
 public:
  float alpha = 1;             ///< 0..1, times every colour below
  bool interactable = true;    ///< false: the buttons, sliders... below take no presses
  bool blocksRaycasts = true;  ///< false: the pointer passes through the graphics below
  bool ignoreParentGroups = false;

  static void reflect(TypeInfo<CanvasGroup>& t);
};

}  // namespace engine::widgets
