/// A string variable as it stands.
#pragma once

#include <optional>
#include <string>

#include "game/displays/variable_display.hpp"

namespace common::variables {

/// A null string keeps the label's previous text (see `VariableDisplay`).
class StringDisplay : public VariableDisplay<std::optional<std::string>> {
 public:
  std::string FormatValueString(const std::optional<std::string>& newVal) const override {
    return newVal.value_or("");
  }

  static void reflect(engine::TypeInfo<StringDisplay>& t);
};

}  // namespace common::variables
