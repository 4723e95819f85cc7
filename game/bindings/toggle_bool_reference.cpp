/*
 * Carries a boolean reference's value to a toggle on enabling, and to an image's sprite whenever
 * the base class reports a value.
 */
#include "game/bindings/toggle_bool_reference.hpp"

namespace common::variables {

void ToggleBoolReference::onEnable() {
  // The base call subscribes and, with `_updateOnEnable`, already sets the sprite.
  ReferenceBehaviour::onEnable();
  if (engine::widgets::Toggle* toggle = _toggle.get()) toggle->setIsOn(Value());
}

void ToggleBoolReference::OnValueChanged(const bool&, const bool& newValue) {
  if (engine::widgets::Image* image = _image.get())
    image->sprite = newValue ? _isOnSprite : _isOffSprite;
}

}  // namespace common::variables
