/// A float variable of seconds as minutes and seconds ("1:05").
#pragma once

#include <string>

#include "game/displays/variable_display.hpp"

namespace common::variables {

/// "{0}:{1:00}": whole minutes, then the remaining whole seconds padded to two digits. Both are
/// truncated toward zero and share the sign of the total, so -5.5 shows "0:-05".
class TimeDisplay : public VariableDisplay<float> {
 public:
  std::string FormatValueString(const float& newVal) const override { return Format(newVal); }
  static std::string Format(float totalSeconds);

  static void reflect(engine::TypeInfo<TimeDisplay>& t);
};

}  // namespace common::variables
