#include "engine/haptics/haptics.hpp"

#include <SDL.h>

#include <cstdio>
#include <string>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"

namespace engine::haptics {
namespace {

struct Rumble {
  std::uint16_t low;   // heavy motor, 0..65535
  std::uint16_t high;  // light motor
  std::uint32_t ms;
};

// Short patterns: ticks for the UI-like kinds, longer and stronger ones for impacts.
Rumble patternOf(HapticType type) {
  switch (type) {
    case HapticType::Selection:
      return {0x0000, 0x6000, 20};
    case HapticType::Success:
      return {0x3000, 0x9000, 60};
    case HapticType::Warning:
      return {0x6000, 0x6000, 90};
    case HapticType::Failure:
      return {0x9000, 0x4000, 140};
    case HapticType::LightImpact:
      return {0x2000, 0x4000, 30};
    case HapticType::MediumImpact:
      return {0x6000, 0x6000, 45};
    case HapticType::HeavyImpact:
      return {0xC000, 0x8000, 70};
    case HapticType::RigidImpact:
      return {0x8000, 0xFFFF, 25};
    case HapticType::SoftImpact:
      return {0x5000, 0x1000, 80};
    default:
      return {0, 0, 0};
  }
}

}  // namespace

std::string_view hapticTypeName(HapticType type) {
  for (const auto& [name, value] : EnumNames<HapticType>::values())
    if (value == type) return name;
  return "Unknown";
}

Haptics::Haptics(Application& app) : Subsystem(app) {
  // Windowed runs look for a controller to rumble; headless ones (tests, bots) never touch SDL.
  if (!app.config().headless && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
    ownsControllerSubsystem_ = true;
}

Haptics::~Haptics() {
  if (controller_) SDL_GameControllerClose(controller_);
  if (ownsControllerSubsystem_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void Haptics::play(HapticType type) {
  if (!active_) return;
  if (patternOf(type).ms == 0) return;  // None, or a number no kind has
  const double now = app().time().realtimeSinceStartup();
  if (pulses_.size() >= kMaxRecorded) pulses_.erase(pulses_.begin());
  pulses_.push_back({type, now});
  if (!rumble(type)) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.3f", now);
    Log::debug("haptic pulse " + std::string(hapticTypeName(type)) + " at " + seconds + " s");
  }
}

bool Haptics::rumble(HapticType type) {
  // Headless runs and tests never start SDL's controller subsystem; then there is nothing to do.
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return false;
  if (controller_ && !SDL_GameControllerGetAttached(controller_)) {
    SDL_GameControllerClose(controller_);
    controller_ = nullptr;
  }
  for (int i = 0; !controller_ && i < SDL_NumJoysticks(); ++i)
    if (SDL_IsGameController(i)) controller_ = SDL_GameControllerOpen(i);
  if (!controller_) return false;
  const Rumble r = patternOf(type);
  return SDL_GameControllerRumble(controller_, r.low, r.high, r.ms) == 0;
}

}  // namespace engine::haptics
