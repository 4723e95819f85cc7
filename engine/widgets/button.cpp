#include "engine/widgets/button.hpp"

namespace engine::widgets {

Event<Button&>& Button::anyClick() {
  static Event<Button&> event;
  return event;
}

void Button::click() {
  if (!isInteractable()) return;
  // The listeners first: a click may load a scene and destroy this very button.
  anyClick().invoke(*this);
  onClick.invoke();
}

void Button::onRelease(const PointerEvent& e, bool inside) {
  const bool wasPressed = isPressed();
  Selectable::onRelease(e, inside);
  if (wasPressed && inside) click();
}

}  // namespace engine::widgets
