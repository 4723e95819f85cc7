#include "game/displays/time_display.hpp"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace common::variables {

std::string TimeDisplay::Format(float totalSeconds) {
  // Converting NaN or a float beyond the integer range is undefined; such a timer reads 0 or
  // stops at the range's end instead.
  constexpr double kMax = std::numeric_limits<std::int32_t>::max();
  constexpr double kMin = std::numeric_limits<std::int32_t>::min();
  double whole = std::isnan(totalSeconds) ? 0.0 : std::trunc(static_cast<double>(totalSeconds));
  if (whole > kMax) whole = kMax;
  if (whole < kMin) whole = kMin;
  const auto n = static_cast<std::int64_t>(whole);
  const std::int64_t minutes = n / 60;
  const std::int64_t seconds = n - 60 * minutes;
  const std::int64_t shown = std::llabs(seconds);
  return std::to_string(minutes) + ":" + (seconds < 0 ? "-" : "") + (shown < 10 ? "0" : "") +
         std::to_string(shown);
}

}  // namespace common::variables
