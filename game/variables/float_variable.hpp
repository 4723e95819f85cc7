/// A shared 32-bit float with the arithmetic that authored events call.
#pragma once

#include "game/variables/variable.hpp"

namespace common::variables {

/// IEEE single-precision arithmetic (dividing by 0 gives an infinity or NaN, as IEEE says). Each
/// operation reads `Value()` once and writes `SetValue()` once, so it raises at most one change.
/// The variable forms read the operand first and compute this op operand; a missing operand is
/// an authoring error that logs one error line and leaves the value as it was.
class FloatVariable : public Variable<float> {
 public:
  void Add(float value);
  void Subtract(float value);
  void Multiply(float value);
  void Divide(float value);
  void Add(FloatVariable* variable);
  void Subtract(FloatVariable* variable);
  void Multiply(FloatVariable* variable);
  void Divide(FloatVariable* variable);

  static void reflect(engine::TypeInfo<FloatVariable>& t);

 private:
  // True when the operand exists; otherwise logs the authoring error for `operation`.
  bool checkOperand(const FloatVariable* variable, const char* operation) const;
};

}  // namespace common::variables
