#include "engine/widgets/button.hpp"

namespace engine::widgets {

void Button::click() {
  if (isInteractable()) onClick.invoke();
}

void Button::onRelease(const PointerEvent& e, bool inside) {
  const bool wasPressed = isPressed();
  Selectable::onRelease(e, inside);
  if (wasPressed && inside) click();
}

}  // namespace engine::widgets
