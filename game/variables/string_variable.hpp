/// A shared string that may be null.
#pragma once

#include <optional>
#include <string>

#include "game/variables/variable.hpp"

namespace common::variables {

/// Null and the empty string are different values: writing one over the other is a change.
class StringVariable : public Variable<std::optional<std::string>> {
 public:
  static void reflect(engine::TypeInfo<StringVariable>& t);

 private:
  // Authored events pass plain strings; this lets them call "SetValue".
  void setValueFromEvent(std::string value) { SetValue(std::move(value)); }
};

}  // namespace common::variables
