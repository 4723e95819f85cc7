/*
 * An SDL event takes two routes: pointer, key and focus events are translated into an InputEvent
 * for Input, and the same SDL event is then looked at again for what concerns the application and
 * the widgets. pumpEvents drains the queue, dispatchEvent takes both routes for one event, and
 * toInputEvent keeps no state, so its result depends just on the event and the geometry. An event
 * that gives Input nothing can still quit the app or edit a field.
 */
#include "engine/platform/sdl_events.hpp"

#include <SDL2/SDL.h>

#include <cmath>

#include "engine/core/application.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/sdl_window.hpp"
#include "engine/widgets/widget_system.hpp"

namespace engine::platform {

std::optional<InputEvent> toInputEvent(const SDL_Event& e, const WindowGeometry& geometry) {
  using Kind = InputEvent::Kind;
  // Mouse positions land on whole pixels of the view.
  const auto mouse = [&](Kind kind, Sint32 x, Sint32 y) {
    const Vec2 v = geometry.windowToView(static_cast<float>(x), static_cast<float>(y));
    const long height = geometry.view.height;
    InputEvent out;
    out.kind = kind;
    // The height is rounded as a distance from the top edge, where window coordinates start, so
    // halves go downwards: in a view 100 high, 10.5 becomes 100 - lround(89.5) = 10, not 11.
    out.position = {static_cast<float>(std::lround(v.x)),
                    static_cast<float>(height - std::lround(static_cast<float>(height) - v.y))};
    return out;
  };
  // Touch positions are fractions of the window.
  const auto touch = [&](Kind kind) {
    InputEvent out;
    out.kind = kind;
    out.finger = e.tfinger.fingerId;
    // Scaled to window coordinates first, because windowToView expects those; unlike the mouse,
    // the result keeps its fraction.
    out.position = geometry.windowToView(e.tfinger.x * static_cast<float>(geometry.windowWidth),
                                         e.tfinger.y * static_cast<float>(geometry.windowHeight));
    return out;
  };
  const auto key = [&](Kind kind) {
    InputEvent out;
    out.kind = kind;
    out.key = static_cast<KeyCode>(e.key.keysym.sym);
    return out;
  };
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // SDL also reports touches as mouse events; the touch events are the ones we read.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      return mouse(e.type == SDL_MOUSEBUTTONDOWN ? Kind::MouseDown : Kind::MouseUp, e.button.x,
                   e.button.y);
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      return mouse(Kind::MouseMove, e.motion.x, e.motion.y);
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;  // the mouse, reported as a touch
      return touch(e.type == SDL_FINGERDOWN ? Kind::TouchDown
                   : e.type == SDL_FINGERUP ? Kind::TouchUp
                                            : Kind::TouchMove);
    case SDL_KEYDOWN:
      // Dropped for Input alone: dispatchEvent still passes repeats to the widgets, so holding
      // Backspace goes on deleting.
      if (e.key.repeat) break;
      return key(Kind::KeyDown);
    case SDL_KEYUP:
      return key(Kind::KeyUp);
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) return InputEvent{Kind::FocusLost};
      break;
    default:
      break;
  }
  return std::nullopt;
}

void dispatchEvent(Application& app, const SDL_Event& e, const WindowGeometry& geometry) {
  // Input gets the event before the switch acts on it. It has to be present, while the widget
  // system may be missing and is tested before each use.
  if (auto event = toInputEvent(e, geometry)) app.subsystem<Input>().handleEvent(*event);
  auto* widgets = app.findSubsystem<widgets::WidgetSystem>();
  switch (e.type) {
    case SDL_QUIT:
      app.quit();
      break;
    case SDL_KEYDOWN:
      // Without a focused field Escape is the back key, and a game that has claimed it keeps the
      // app running. With one, this test fails and the branch below sends Escape to the widgets.
      if (e.key.keysym.sym == SDLK_ESCAPE && !(widgets && widgets->focusedField())) {
        if (!app.backKeyClaimed()) app.quit();
      } else if (widgets) {
        if (e.key.keysym.sym == SDLK_BACKSPACE)
          widgets->pressKey(widgets::EditKey::Backspace);
        else if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER)
          widgets->pressKey(widgets::EditKey::Enter);
        else if (e.key.keysym.sym == SDLK_ESCAPE)
          widgets->pressKey(widgets::EditKey::Escape);
      }
      break;
    case SDL_TEXTINPUT:
      if (widgets) widgets->typeText(e.text.text);
      break;
    case SDL_WINDOWEVENT:
      // Losing focus also reaches Input as FocusLost, through toInputEvent above.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
          e.window.event == SDL_WINDOWEVENT_MINIMIZED)
        app.setInBackground(true);
      else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
               e.window.event == SDL_WINDOWEVENT_RESTORED)
        app.setInBackground(false);
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      app.setInBackground(true);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      app.setInBackground(false);
      break;
    default:
      break;
  }
}

void pumpEvents(Application& app, const SdlWindow& window) {
  SDL_Event e;
  // The geometry is read for each event: a resize in the queue moves the ones after it.
  while (SDL_PollEvent(&e)) dispatchEvent(app, e, window.geometry());
}

}  // namespace engine::platform
