#include "game/persistence/obscured_prefs_int_variable.hpp"

#include "game/persistence/detail/prefs_access.hpp"

namespace common::variables {

std::int32_t ObscuredPrefsIntVariable::Value() const {
  engine::Preferences* prefs =
      detail::preferences("ObscuredPrefsIntVariable", *this, noStoreReported_);
  if (!prefs) return _value;
  return prefs->obscuredStore().getInt(Key(), _defaultValue);
}

void ObscuredPrefsIntVariable::SetValue(std::int32_t value) {
  const std::int32_t current = Value();
  if (value == current) return;
  if (engine::Preferences* prefs =
          detail::preferences("ObscuredPrefsIntVariable", *this, noStoreReported_))
    if (!prefs->obscuredStore().setInt(Key(), value)) return;
  _value = value;
  EventValueChanged.invoke(current, value);
  // Read after the typed listeners ran: if one wrote again, its value is the new one here.
  EventValueAsObjectChanged.invoke(BoxedValue(current), BoxedValue(_value));
}

void ObscuredPrefsIntVariable::onLoad() {
  _value = Value();
}

}  // namespace common::variables
