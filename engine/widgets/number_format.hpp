/// Numbers as the interface shows them: "N0" and friends of the en-US culture.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine::widgets {

/// `value` with `decimals` decimals (0..15) and thousands separators of en-US: 1234567.891 with 2
/// gives "1,234,567.89". Halves round away from zero (2.5 gives "3"); a value that rounds to zero
/// shows without a sign; NaN shows "NaN", infinities "∞" and "-∞".
std::string formatNumber(double value, int decimals = 0);
std::string formatNumber(std::int64_t value);

/// A .NET-style numeric format: "N" or "N<digits>" (thousands separators), "F<digits>" (none),
/// "D" / "D<digits>" (whole numbers, zero-padded to at least <digits>); an empty format gives
/// the plain form. Anything else is written as the plain form too.
std::string formatNumber(double value, std::string_view format);

/// A float's plain text: the shortest that reads back as the same float, no separators, the
/// exponent written "1E+10"; NaN is "NaN", the infinities "∞" and "-∞".
std::string plainNumber(float value);

}  // namespace engine::widgets
