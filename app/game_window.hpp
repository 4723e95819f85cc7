/// The game in a window (or a hidden one, for --screenshot): the real-time loop, the event pump
/// and the letterboxed view.
#pragma once

#include <SDL2/SDL_events.h>

#include <functional>

#include "app/command_line.hpp"

namespace engine {
class Application;
}
namespace engine::platform {
class SdlWindow;
}

namespace app {

/// Calls made around each frame of the window's loop (all optional).
struct FrameHooks {
  std::function<void()> before, after;
  std::function<bool()> done;  ///< true: leave the loop
};

/// True when a window can be opened at all: a display is there, or SDL_VIDEODRIVER names a
/// driver to use instead.
bool canOpenWindow();

/// Opens the window and plays until the player quits (Escape, closing the window) or `--frames`
/// run out. With `--screenshot` it renders the frames at the fixed `--dt` in a hidden window
/// (SDL's offscreen driver when there is no display) and writes the last one as a PNG.
/// `hooks` run around every frame (the bot); the loop also ends once `hooks.done` says so.
/// Returns the process exit code.
int runWindowed(engine::Application& application, const CommandLine& cl,
                const FrameHooks& hooks = {});

/// `event` with its pointer coordinates moved from the window to the letterboxed game view, so
/// that `Input` (at its default point scale of 1) reads view pixels: mouse positions in view
/// pixels from the view's top left, touch positions as fractions of the view. Other events come
/// back unchanged.
SDL_Event toViewCoordinates(const SDL_Event& event, const engine::platform::SdlWindow& window);

}  // namespace app
