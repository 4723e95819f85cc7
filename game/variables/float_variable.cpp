/*
 * Computes a new float from the current value and passes it to the virtual SetValue, so the
 * equality test and the change events apply to arithmetic just as to plain writes. The pointer
 * overloads check the operand and then hand its value to the float overloads.
 */
#include "game/variables/float_variable.hpp"

#include <string>

#include "engine/core/log.hpp"

namespace common::variables {

void FloatVariable::Add(float value) {
  SetValue(Value() + value);
}

void FloatVariable::Subtract(float value) {
  SetValue(Value() - value);
}

void FloatVariable::Multiply(float value) {
  SetValue(Value() * value);
}

void FloatVariable::Divide(float value) {
  SetValue(Value() / value);
}

bool FloatVariable::checkOperand(const FloatVariable* variable, const char* operation) const {
  if (variable) return true;
  engine::Log::error("FloatVariable \"" + name() + "\": " + operation +
                     " has no operand variable; the value is unchanged");
  return false;
}

void FloatVariable::Add(FloatVariable* variable) {
  if (checkOperand(variable, "Add")) Add(variable->Value());
}

void FloatVariable::Subtract(FloatVariable* variable) {
  if (checkOperand(variable, "Subtract")) Subtract(variable->Value());
}

void FloatVariable::Multiply(FloatVariable* variable) {
  if (checkOperand(variable, "Multiply")) Multiply(variable->Value());
}

// The operand's value is copied before any write, so a variable can divide itself: 6 / 6 gives 1.
void FloatVariable::Divide(FloatVariable* variable) {
  if (checkOperand(variable, "Divide")) Divide(variable->Value());
}

}  // namespace common::variables
