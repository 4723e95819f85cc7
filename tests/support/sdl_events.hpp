/// SDL events made by hand, for the tests that drive the platform layer as SDL would.
#pragma once

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_touch.h>

namespace testsupport {

/// A finger event (`SDL_FINGERDOWN`, `SDL_FINGERMOTION`, `SDL_FINGERUP`) at (x, y) in the
/// window's fractions.
inline SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 1) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = touch;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

/// A window event (`SDL_WINDOWEVENT_FOCUS_LOST`, `SDL_WINDOWEVENT_MINIMIZED`, ...).
inline SDL_Event windowEvent(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

/// An event that carries nothing but its type (`SDL_APP_WILLENTERBACKGROUND`, `SDL_QUIT`, ...).
inline SDL_Event ofType(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  return e;
}

}  // namespace testsupport
