/// A shared 32-bit integer with the arithmetic that authored events call.
#pragma once

#include <cstdint>

#include "game/variables/variable.hpp"

namespace common::variables {

/// Arithmetic is 32-bit two's complement and wraps on overflow; division truncates toward zero.
/// Each operation reads `Value()` once and writes `SetValue()` once, so it raises at most one
/// change. The variable forms read the operand first and compute this op operand.
/// A missing operand, a division by zero and -2147483648 / -1 are authoring errors: they log one
/// error line and leave the value as it was.
class IntVariable : public Variable<std::int32_t> {
 public:
  void Add(std::int32_t value);
  void Subtract(std::int32_t value);
  void Multiply(std::int32_t value);
  void Divide(std::int32_t value);
  void Add(IntVariable* variable);
  void Subtract(IntVariable* variable);
  void Multiply(IntVariable* variable);
  void Divide(IntVariable* variable);

  static void reflect(engine::TypeInfo<IntVariable>& t);

 private:
  // True when the operand exists; otherwise logs the authoring error for `operation`.
  bool checkOperand(const IntVariable* variable, const char* operation) const;
};

}  // namespace common::variables
