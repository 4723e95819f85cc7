/// libsodium's one-time start.
#pragma once

#include <sodium.h>

namespace engine::detail {

/// True once libsodium is usable (sodium_init may be called any number of times).
inline bool sodiumReady() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

}  // namespace engine::detail
