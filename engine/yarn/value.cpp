/*
 * Converts Yarn values between number, bool and text, and compares them without converting. Each
 * conversion switches on the value's kind and reads just the field that kind uses, so the other
 * fields can keep their defaults. Text becomes a number through parseNumber, and a number becomes
 * text through formatNumber.
 */
#include "engine/yarn/value.hpp"

#include <charconv>
#include <cmath>

namespace engine::yarn {

std::string_view kindName(ValueKind kind) {
  switch (kind) {
    case ValueKind::Number:
      return "Number";
    case ValueKind::String:
      return "String";
    case ValueKind::Bool:
      return "Bool";
    case ValueKind::Variable:
      return "Variable";
    case ValueKind::Null:
      return "Null";
  }
  return "?";
}

Value Value::variable(std::string name) {
  Value v;
  v.kind_ = ValueKind::Variable;
  v.text_ = std::move(name);
  return v;
}

std::string formatNumber(double number) {
  if (std::isnan(number)) return "NaN";
  if (std::isinf(number)) return number > 0 ? "Infinity" : "-Infinity";
  if (number == 0) return "0";  // also -0
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, number);
  if (ec != std::errc()) return "0";
  // to_chars writes no terminating zero, so the string is built up to the end it returns.
  return std::string(buffer, end);
}

bool parseNumber(std::string_view text, double& out) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  // from_chars takes a leading minus but no plus, so one plus is dropped here: "+5" reads as 5.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // The whole text must be consumed: "3.5" passes, while "3.5x" stops at the x and fails with 3.5
  // already in out. Callers must go by the result, as asNumber does.
  return ec == std::errc() && end == text.data() + text.size();
}

double Value::asNumber() const {
  switch (kind_) {
    case ValueKind::Number:
      return number_;
    case ValueKind::Bool:
      return bool_ ? 1 : 0;
    case ValueKind::String: {
      double n = 0;
      return parseNumber(text_, n) ? n : 0;
    }
    default:
      return 0;
  }
}

bool Value::asBool() const {
  switch (kind_) {
    case ValueKind::Number:
      return number_ != 0 && !std::isnan(number_);
    case ValueKind::Bool:
      return bool_;
    case ValueKind::String: {
      // "true"/"false" in any case read as written; other text counts when it is not empty.
      auto is = [&](std::string_view word) {
        if (text_.size() != word.size()) return false;
        // Setting bit 0x20 turns an ASCII capital into its small letter, so "TRUE" matches "true".
        // The word passed in must be lower case.
        for (std::size_t i = 0; i < word.size(); ++i)
          if ((text_[i] | 0x20) != word[i]) return false;
        return true;
      };
      if (is("false")) return false;
      // The text "0" is true here, although asNumber gives 0 for it.
      return is("true") || !text_.empty();
    }
    // A Variable is not looked up in storage: it is false, as Null is.
    default:
      return false;
  }
}

std::string Value::asString() const {
  switch (kind_) {
    case ValueKind::Number:
      return formatNumber(number_);
    case ValueKind::Bool:
      return bool_ ? "True" : "False";
    case ValueKind::String:
    case ValueKind::Variable:
      return text_;
    case ValueKind::Null:
      return "null";
  }
  return {};
}

bool operator==(const Value& a, const Value& b) {
  if (a.kind_ != b.kind_) return false;
  switch (a.kind_) {
    case ValueKind::Number:
      return a.number_ == b.number_;
    case ValueKind::Bool:
      return a.bool_ == b.bool_;
    case ValueKind::Null:
      return true;
    default:
      return a.text_ == b.text_;
  }
}

}  // namespace engine::yarn
