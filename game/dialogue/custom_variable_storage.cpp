/*
 * Saves each dialogue variable as a kind entry and a value entry, and reads the kind first to know
 * how to read the value. GetValue and SetValue therefore have to pair the same kind with the same
 * preference type: a kind written as a float must be read as one. The runtime comes in through
 * tryGet and set, which pass the work to those two.
 */
#include "game/dialogue/custom_variable_storage.hpp"

#include <charconv>
#include <optional>

#include "engine/core/application.hpp"
#include "engine/prefs/preferences.hpp"

namespace project::dialogue {

namespace {

using engine::yarn::Value;
using engine::yarn::ValueKind;

std::string typeKey(std::string_view name) {
  return std::string(CustomVariableStorage::kTypeKeyPrefix) + std::string(name);
}
std::string valueKey(std::string_view name) {
  return std::string(CustomVariableStorage::kValueKeyPrefix) + std::string(name);
}

// A kind's exact name, or its number; nothing when the text is neither.
std::optional<int> parseKind(std::string_view text) {
  // The names compared here come from kindName, the same function SetValue takes its text from, so
  // what it writes is recognized.
  for (int k = 0; k <= 4; ++k)
    if (text == engine::yarn::kindName(static_cast<ValueKind>(k))) return k;
  int number = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, number);
  // The number has to use up the whole text: "2" gives 2, "2x" gives nothing.
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return number;
}

}  // namespace

engine::ObscuredPreferenceStore& CustomVariableStorage::store() const {
  return app().subsystem<engine::Preferences>().obscuredStore();
}

Value CustomVariableStorage::GetValue(const std::string& variableName) const {
  engine::ObscuredPreferenceStore& prefs = store();
  const int kind = parseKind(prefs.getString(typeKey(variableName))).value_or(0);
  const std::string key = valueKey(variableName);
  switch (kind) {
    case static_cast<int>(ValueKind::Number):
      return Value(static_cast<double>(prefs.getFloat(key, 0)));
    case static_cast<int>(ValueKind::Bool):
      return Value(prefs.getBool(key, false));
    case static_cast<int>(ValueKind::String):
    case static_cast<int>(ValueKind::Variable):
    case static_cast<int>(ValueKind::Null):
      return Value(prefs.getString(key));
    default:
      return Value();
  }
}

void CustomVariableStorage::SetValue(const std::string& variableName, const Value& value) {
  engine::ObscuredPreferenceStore& prefs = store();
  prefs.setString(typeKey(variableName), engine::yarn::kindName(value.kind()));
  const std::string key = valueKey(variableName);
  switch (value.kind()) {
    case ValueKind::Number:
      // Numbers are narrowed to float, which holds every whole number exactly only up to 16777216:
      // 16777217 comes back as 16777216.
      prefs.setFloat(key, static_cast<float>(value.asNumber()));
      break;
    case ValueKind::Bool:
      prefs.setBool(key, value.asBool());
      break;
    case ValueKind::String:
    case ValueKind::Variable:
    case ValueKind::Null:
      prefs.setString(key, value.asString());
      break;
  }
}

bool CustomVariableStorage::tryGet(std::string_view name, Value& out) const {
  const std::string n(name);
  engine::ObscuredPreferenceStore& prefs = store();
  // Either entry alone counts as stored; a value without a kind is then read as a Number. `out`
  // stays untouched when there is neither.
  if (!prefs.hasKey(typeKey(n)) && !prefs.hasKey(valueKey(n))) return false;
  out = GetValue(n);
  return true;
}

void CustomVariableStorage::set(std::string_view name, Value value) {
  SetValue(std::string(name), value);
}

}  // namespace project::dialogue
