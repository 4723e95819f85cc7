/// The types the compiler checks: what a variable, expression or function parameter holds.
#pragma once

#include <cstdint>
#include <string_view>

namespace engine::yarn {

/// `Undefined` is a type not inferred yet; `Any` only describes function parameters that take
/// every type (`string(x)`); `Void` is a function that returns nothing (`assert`).
enum class Type : std::uint8_t { Undefined, Number, String, Bool, Any, Void };

constexpr std::string_view typeName(Type type) {
  switch (type) {
    case Type::Undefined:
      return "undefined";
    case Type::Number:
      return "Number";
    case Type::String:
      return "String";
    case Type::Bool:
      return "Bool";
    case Type::Any:
      return "Any";
    case Type::Void:
      return "nothing";
  }
  return "?";
}

}  // namespace engine::yarn
