/// The game in a window (or a hidden one, for --screenshot): the real-time loop over the
/// platform's window, event pump and GL backend.
#pragma once

#include "app/command_line.hpp"
#include "app/frame_loop.hpp"

namespace engine {
class Application;
}

namespace app {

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

}  // namespace app
