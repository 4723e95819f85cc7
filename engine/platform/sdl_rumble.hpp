/// Haptic pulses on the first connected game controller, through SDL.
#pragma once

#include "engine/haptics/rumble.hpp"

struct _SDL_GameController;

namespace engine::platform {

/// Starts SDL's controller subsystem at the first pulse and keeps it for its lifetime; a
/// controller plugged in later is found at the next pulse, one pulled out is let go.
class SdlRumble final : public haptics::Rumble {
 public:
  SdlRumble() = default;
  ~SdlRumble() override;
  SdlRumble(const SdlRumble&) = delete;
  SdlRumble& operator=(const SdlRumble&) = delete;

  bool pulse(std::uint16_t low, std::uint16_t high, std::uint32_t ms) override;

 private:
  _SDL_GameController* controller_ = nullptr;
  bool started_ = false;
  bool ownsSubsystem_ = false;
};

}  // namespace engine::platform
