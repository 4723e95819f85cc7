#include "game/bindings/bool_change_event.hpp"

namespace common::variables {

void BoolChangeEvent::onEnable() {
  token_ = _variable.AddEventValueChanged([this, self = handle()](const bool& o, const bool& n) {
    // A raise already under way may still call a listener removed by an earlier one.
    if (engine::Object::isAlive(self) && isActiveAndEnabled()) handleChange(o, n);
  });
  handleChange(false, _variable.Value());
}

void BoolChangeEvent::onDisable() {
  _variable.RemoveEventValueChanged(token_);
  token_ = {};
}

void BoolChangeEvent::handleChange(bool /*oldValue*/, bool newValue) {
  _onChange.invoke(newValue);
  if (newValue)
    _onValueChangedToTrue.invoke();
  else
    _onValueChangedToFalse.invoke();
}

}  // namespace common::variables
