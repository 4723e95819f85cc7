/*
 * Binds an integer variable to an input field: enabling subscribes and fills the field, and each
 * finished edit is parsed, clamped and written to the variable.
 */
#include "game/bindings/int_input_field_setter.hpp"

#include <charconv>

namespace common::variables {

std::optional<std::int32_t> IntInputFieldSetter::ParseInt(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return std::nullopt;
  // For " 42 " first is 1 and the last non-blank is 2, giving length 2.
  text = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
  // std::from_chars accepts a leading minus but no plus.
  if (text.starts_with('+')) text.remove_prefix(1);
  std::int32_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // "12a" parses as 12 but stops at the 'a', so the end check rejects it.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

void IntInputFieldSetter::onEnable() {
  engine::widgets::IntInputField* field = _inputField.get();
  if (!field) return;
  token_ = field->onEndEdit.addListener([this, self = handle()](std::string text) {
    // A raise already under way may still call a listener removed by an earlier one.
    if (engine::Object::isAlive(self) && isActiveAndEnabled()) OnEndEdit(text);
  });
  // Remembered separately so that onDisable unsubscribes from this field even if setup has since
  // replaced _inputField.
  subscribedTo_ = field;
  if (IntVariable* variable = _intVariable.get()) field->setText(std::to_string(variable->Value()));
}

void IntInputFieldSetter::onDisable() {
  if (engine::widgets::IntInputField* field = subscribedTo_.get())
    field->onEndEdit.removeListener(token_);
  subscribedTo_ = nullptr;
  token_ = {};
}

void IntInputFieldSetter::OnEndEdit(const std::string& text) {
  std::optional<std::int32_t> value = ParseInt(text);
  IntVariable* variable = _intVariable.get();
  if (!value || !variable) return;
  std::int32_t clamped = *value;
  if (clamped < _minValue) clamped = _minValue;
  // Limits 0 and 99 turn 150 into 99.
  if (clamped > _maxValue) clamped = _maxValue;
  variable->SetValue(clamped);
}

}  // namespace common::variables
