/*
 * Tracks the pressed state from pointer events and turns it into a tint at each layout.
 */
#include "engine/widgets/selectable.hpp"

namespace engine::widgets {

Graphic* Selectable::tinted() const {
  if (Graphic* g = targetGraphic.get()) return g;
  return sceneObject().getComponent<Graphic>();
}

void Selectable::onPress(const PointerEvent&) {
  // A press that arrives while not interactable is taken but leaves the widget unpressed.
  pressed_ = isInteractable();
}

void Selectable::onRelease(const PointerEvent&, bool) {
  pressed_ = false;
}

void Selectable::updateLayout(const Rect&) {
  // Disabled wins over pressed.
  if (Graphic* g = tinted())
    g->setStateTint(!isInteractable() ? colors.disabledColor
                    : pressed_        ? colors.pressedColor
                                      : colors.normalColor);
}

}  // namespace engine::widgets
