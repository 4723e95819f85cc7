/// SDL's event queue, turned into the runtime's terms: the pointer and keys for `Input`, quitting,
/// the back key, and the editing keys and text of the widget that has the keyboard.
#pragma once

#include <optional>

#include "engine/input/input_event.hpp"

union SDL_Event;

namespace engine {
class Application;
}

namespace engine::platform {

class SdlWindow;
struct WindowGeometry;

/// `event` as `Input` takes it, with the pointer in pixels of the game view (origin at the bottom
/// left). Nothing for what `Input` does not read: buttons other than the left one, SDL's mouse
/// copies of touches (and touch copies of the mouse), key auto-repeats, other kinds of event.
std::optional<InputEvent> toInputEvent(const SDL_Event& event, const WindowGeometry& geometry);

/// Hands one event to the application: the pointer and keys go to `Input`; closing the window
/// quits; Escape is the back key (it quits unless the game claims it, and ends the edit of a
/// focused field instead); Backspace, Return and typed text go to the focused field. Going away
/// (the app to the background, the window minimised or out of focus) and coming back reach
/// `Application::setInBackground`.
void dispatchEvent(Application& app, const SDL_Event& event, const WindowGeometry& geometry);

/// Dispatches every event SDL has queued for `window`. Call it once before each frame.
void pumpEvents(Application& app, const SdlWindow& window);

}  // namespace engine::platform
