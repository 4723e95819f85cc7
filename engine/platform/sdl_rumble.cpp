/*
 * Finds a controller when a pulse is asked for, keeps it open between pulses and passes the pulse
 * on. False means that nothing rumbled.
 */
#include "engine/platform/sdl_rumble.hpp"

#include <SDL2/SDL.h>

namespace engine::platform {

SdlRumble::~SdlRumble() {
  if (controller_) SDL_GameControllerClose(controller_);
  if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SdlRumble::pulse(std::uint16_t low, std::uint16_t high, std::uint32_t ms) {
  if (!started_) {
    // Only a run that pulses pays for looking at the controllers.
    started_ = true;
    // Tried once: after a failure, later pulses return false without asking SDL again.
    ownsSubsystem_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  }
  if (!ownsSubsystem_) return false;
  if (controller_ && !SDL_GameControllerGetAttached(controller_)) {
    SDL_GameControllerClose(controller_);
    controller_ = nullptr;
  }
  // The loop is skipped while a controller is still held.
  for (int i = 0; !controller_ && i < SDL_NumJoysticks(); ++i)
    if (SDL_IsGameController(i)) controller_ = SDL_GameControllerOpen(i);
  if (!controller_) return false;
  return SDL_GameControllerRumble(controller_, low, high, ms) == 0;
}

}  // namespace engine::platform
