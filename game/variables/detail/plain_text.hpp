/// A value's plain string form, as text components show it.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

namespace common::variables::detail {

inline std::string plainText(std::int32_t v) {
  return std::to_string(v);
}

/// The shortest text that reads back as the same float, without group separators; exponents are
/// written "1E+10". NaN is "NaN", the infinities "∞" and "-∞".
inline std::string plainText(float v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "\u221e" : "-\u221e";
  char text[32];
  auto [end, ec] = std::to_chars(text, text + sizeof text, v);
  std::string out(text, ec == std::errc() ? end : text);
  for (char& c : out)
    if (c == 'e') c = 'E';
  return out;
}

inline std::string plainText(const std::optional<std::string>& v) {
  return v.value_or("");
}
inline std::string plainText(const std::string& v) {
  return v;
}

}  // namespace common::variables::detail
