/// A Yarn value: a number, a string or a bool (or null), with Yarn's conversions between them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine::yarn {

/// The kinds values come in. The numbers are stable: saved storage and tools rely on them.
enum class ValueKind : std::uint8_t { Number = 0, String = 1, Bool = 2, Variable = 3, Null = 4 };

/// The name of a kind for messages ("Number").
std::string_view kindName(ValueKind kind);

class Value {
 public:
  /// Null.
  Value() = default;
  Value(double number) : kind_(ValueKind::Number), number_(number) {}
  Value(int number) : Value(static_cast<double>(number)) {}
  Value(bool b) : kind_(ValueKind::Bool), bool_(b) {}
  Value(std::string text) : kind_(ValueKind::String), text_(std::move(text)) {}
  Value(std::string_view text) : Value(std::string(text)) {}
  Value(const char* text) : Value(std::string(text)) {}
  /// A reference to the variable `name` ("$gold"); its value is read through storage.
  static Value variable(std::string name);

  ValueKind kind() const { return kind_; }
  bool isNull() const { return kind_ == ValueKind::Null; }

  /// Number: itself; Bool: 1/0; String: parsed ("3.5"), 0 when it is not a number; Null: 0.
  double asNumber() const;
  /// Number: not 0 (and not NaN); String: not empty; Null: false.
  bool asBool() const;
  /// Numbers in their shortest exact form ("1", "45.1"), bools "True"/"False", null "null".
  std::string asString() const;
  /// The variable's name for Variable values, the text for String values.
  const std::string& text() const { return text_; }

  /// Same kind and same content (no conversion: 1 is not "1").
  friend bool operator==(const Value& a, const Value& b);

 private:
  ValueKind kind_ = ValueKind::Null;
  bool bool_ = false;
  double number_ = 0;
  std::string text_;
};

/// The shortest text that reads back as `number` ("1", "0.5", "1e+21"); "NaN", "Infinity".
std::string formatNumber(double number);

/// Reads a whole string as a number (leading/trailing spaces allowed); false when it is not one.
bool parseNumber(std::string_view text, double& out);

}  // namespace engine::yarn
