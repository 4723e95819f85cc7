/// The suffix a damaged file gains when it is moved aside.
#pragma once

#include <ctime>
#include <string>

namespace engine::detail {

/// ".corrupt-20250131-235959": the moment, in UTC.
inline std::string asideStamp() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, ".corrupt-%Y%m%d-%H%M%S", &utc);
  return text;
}

}  // namespace engine::detail
