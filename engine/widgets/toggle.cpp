/*
 * Flips and reports an on/off state on a completed click, and shows or hides the check graphic at
 * layout.
 */
#include "engine/widgets/toggle.hpp"

namespace engine::widgets {

void Toggle::setIsOn(bool on) {
  if (on == isOn_) return;
  isOn_ = on;
  onValueChanged.invoke(on);
}

void Toggle::onRelease(const PointerEvent& e, bool inside) {
  // Read first, because the base class clears the pressed flag.
  const bool wasPressed = isPressed();
  Selectable::onRelease(e, inside);
  if (wasPressed && inside && isInteractable()) setIsOn(!isOn_);
}

void Toggle::updateLayout(const Rect& rect) {
  Selectable::updateLayout(rect);
  if (Graphic* g = graphic.get()) g->setEnabled(isOn_);
}

}  // namespace engine::widgets
