/// A value's plain string form, as text components show it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/widgets/number_format.hpp"

namespace common::variables::detail {

inline std::string plainText(std::int32_t v) {
  return std::to_string(v);
}

/// The shortest text that reads back as the same float (the widgets' plain number form).
inline std::string plainText(float v) {
  return engine::widgets::plainNumber(v);
}

inline std::string plainText(const std::optional<std::string>& v) {
  return v.value_or("");
}
inline std::string plainText(const std::string& v) {
  return v;
}

}  // namespace common::variables::detail
