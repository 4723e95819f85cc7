/// What plays a pulse on real hardware: the platform's game-controller rumble, or nothing.
#pragma once

#include <cstdint>

namespace engine::haptics {

class Rumble {
 public:
  virtual ~Rumble() = default;
  /// Runs the heavy (`low`) and light (`high`) motors at these strengths (0..65535) for `ms`
  /// milliseconds. False when nothing took the pulse (no controller is connected).
  virtual bool pulse(std::uint16_t low, std::uint16_t high, std::uint32_t ms) = 0;
};

}  // namespace engine::haptics
