/// A 32-bit integer variable as plain decimal text.
#pragma once

#include <cstdint>

#include "game/displays/variable_display.hpp"

namespace common::variables {

/// Plain decimal, no thousands separators ("1234567").
class IntDisplay : public VariableDisplay<std::int32_t> {
 public:
  static void reflect(engine::TypeInfo<IntDisplay>& t);
};

}  // namespace common::variables
