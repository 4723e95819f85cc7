/*
 * Reads go to the store, while `_value` serves as the copy for comparing writes and as the value
 * when no application runs.
 */
#include "game/persistence/player_prefs_bool_variable.hpp"

#include <cctype>
#include <utility>

#include "game/persistence/detail/prefs_access.hpp"

namespace common::variables {

std::string PlayerPrefsBoolVariable::Key() const {
  std::string key = "PREFS_" + name();
  // The cast to unsigned char is needed because `toupper` is undefined for negative values.
  // "Sound" and "sound" both give "PREFS_SOUND" and so share an entry.
  for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return key;
}

bool PlayerPrefsBoolVariable::Value() const {
  engine::Preferences* prefs =
      detail::preferences("PlayerPrefsBoolVariable", *this, noStoreReported_);
  if (!prefs) return _value;
  // The default is encoded like a stored value, so a missing entry passes the same test; a stored
  // 0 reads false.
  return prefs->store().getInt(Key(), _defaultValue ? 1 : -1) > 0;
}

void PlayerPrefsBoolVariable::SetValue(bool value) {
  if (value == _value) return;
  if (engine::Preferences* prefs =
          detail::preferences("PlayerPrefsBoolVariable", *this, noStoreReported_))
    if (!prefs->store().setInt(Key(), value ? 1 : -1)) return;
  // The copy is updated before the listeners run, so one that writes again compares with the new
  // value.
  const bool old = std::exchange(_value, value);
  EventValueChanged.invoke(old, value);
}

void PlayerPrefsBoolVariable::onLoad() {
  _value = Value();
}

void PlayerPrefsBoolVariable::Reset() {
  if (engine::Preferences* prefs =
          detail::preferences("PlayerPrefsBoolVariable", *this, noStoreReported_))
    prefs->store().deleteKey(Key());
  else
    _value = _defaultValue;
  _value = Value();
}

}  // namespace common::variables
