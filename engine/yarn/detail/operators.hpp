/// Yarn's operators on values, shared by the virtual machine and the compiler's constant folding.
#pragma once

#include <cmath>

#include "engine/yarn/program.hpp"
#include "engine/yarn/value.hpp"

namespace engine::yarn::detail {

/// Equality after converting `b` to the kind of `a` (storage filled from outside may hold a
/// number where the script declared a bool).
inline bool looselyEqual(const Value& a, const Value& b) {
  if (a.kind() == b.kind()) return a == b;
  switch (a.kind()) {
    case ValueKind::Number:
      return a.asNumber() == b.asNumber();
    case ValueKind::Bool:
      return a.asBool() == b.asBool();
    case ValueKind::String:
      return a.asString() == b.asString();
    default:
      return b.isNull();
  }
}

inline Value applyUnary(Op op, const Value& v) {
  return op == Op::Negate ? Value(-v.asNumber()) : Value(!v.asBool());
}

inline Value applyBinary(Op op, const Value& a, const Value& b) {
  switch (op) {
    case Op::Add:
      if (a.kind() == ValueKind::String || b.kind() == ValueKind::String)
        return Value(a.asString() + b.asString());
      return Value(a.asNumber() + b.asNumber());
    case Op::Subtract:
      return Value(a.asNumber() - b.asNumber());
    case Op::Multiply:
      return Value(a.asNumber() * b.asNumber());
    case Op::Divide:
      return Value(a.asNumber() / b.asNumber());
    case Op::Modulo:
      return Value(std::fmod(a.asNumber(), b.asNumber()));
    case Op::Equal:
      return Value(looselyEqual(a, b));
    case Op::NotEqual:
      return Value(!looselyEqual(a, b));
    case Op::Less:
      return Value(a.asNumber() < b.asNumber());
    case Op::Greater:
      return Value(a.asNumber() > b.asNumber());
    case Op::LessEqual:
      return Value(a.asNumber() <= b.asNumber());
    case Op::GreaterEqual:
      return Value(a.asNumber() >= b.asNumber());
    case Op::And:
      return Value(a.asBool() && b.asBool());
    case Op::Or:
      return Value(a.asBool() || b.asBool());
    case Op::Xor:
      return Value(a.asBool() != b.asBool());
    default:
      return Value();
  }
}

}  // namespace engine::yarn::detail
