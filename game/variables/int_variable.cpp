/*
 * Does 32-bit integer arithmetic on unsigned copies, where overflow wraps instead of being
 * undefined, and stores the result through the virtual SetValue. The variable overloads check
 * their operand and pass its value to the integer overloads, so the zero and overflow tests in
 * Divide cover both forms.
 */
#include "game/variables/int_variable.hpp"

#include <limits>
#include <string>

#include "engine/core/log.hpp"

namespace common::variables {
namespace {

// Unsigned arithmetic wraps by definition; converting back is modular since C++20.
std::int32_t wrap(std::uint32_t v) {
  return static_cast<std::int32_t>(v);
}
// Keeps the bit pattern of a negative number: -1 becomes 4294967295.
std::uint32_t bits(std::int32_t v) {
  return static_cast<std::uint32_t>(v);
}

void logError(const IntVariable& variable, const std::string& what) {
  engine::Log::error("IntVariable \"" + variable.name() + "\": " + what +
                     "; the value is unchanged");
}

}  // namespace

void IntVariable::Add(std::int32_t value) {
  // 2147483647 + 1 is 2147483648 unsigned, which converts back to -2147483648.
  SetValue(wrap(bits(Value()) + bits(value)));
}

void IntVariable::Subtract(std::int32_t value) {
  SetValue(wrap(bits(Value()) - bits(value)));
}

void IntVariable::Multiply(std::int32_t value) {
  // The low 32 bits of a product do not depend on signedness, so -3 * 2 still gives -6.
  SetValue(wrap(bits(Value()) * bits(value)));
}

void IntVariable::Divide(std::int32_t value) {
  if (value == 0) {
    logError(*this, "Divide by 0");
    return;
  }
  const std::int32_t current = Value();
  // The one quotient that does not fit; native division would trap on it.
  if (current == std::numeric_limits<std::int32_t>::min() && value == -1) {
    logError(*this, std::to_string(current) + " / -1 overflows");
    return;
  }
  // Both undefined cases have returned by now; -7 / 2 gives -3.
  SetValue(current / value);
}

bool IntVariable::checkOperand(const IntVariable* variable, const char* operation) const {
  if (variable) return true;
  logError(*this, std::string(operation) + " has no operand variable");
  return false;
}

void IntVariable::Add(IntVariable* variable) {
  if (checkOperand(variable, "Add")) Add(variable->Value());
}

void IntVariable::Subtract(IntVariable* variable) {
  if (checkOperand(variable, "Subtract")) Subtract(variable->Value());
}

void IntVariable::Multiply(IntVariable* variable) {
  if (checkOperand(variable, "Multiply")) Multiply(variable->Value());
}

void IntVariable::Divide(IntVariable* variable) {
  if (checkOperand(variable, "Divide")) Divide(variable->Value());
}

}  // namespace common::variables
