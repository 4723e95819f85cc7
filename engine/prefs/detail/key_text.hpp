/// How a preference key is shown in log lines.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace engine::detail {

/// The key in quotes with control bytes escaped, cut after 64 bytes (with its length), so that a
/// refused key cannot flood or garble the log.
inline std::string quoteKey(std::string_view key) {
  constexpr std::size_t kShown = 64;
  std::string out = "\"";
  for (std::size_t i = 0; i < key.size() && i < kShown; ++i) {
    const unsigned char c = static_cast<unsigned char>(key[i]);
    if (c < 0x20 || c == 0x7f || c == '"' || c == '\\') {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  out += "\"";
  if (key.size() > kShown) out += "... (" + std::to_string(key.size()) + " bytes)";
  return out;
}

}  // namespace engine::detail
