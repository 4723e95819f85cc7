#include "app/game_window.hpp"

#include <SDL2/SDL.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/gl_backend.hpp"
#include "engine/platform/sdl_window.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/screen.hpp"
#include "engine/widgets/widget_system.hpp"

namespace app {
namespace {
// Frames per second when the swap does not wait for the display.
constexpr double kFrameCap = 60;
// A screenshot without --frames renders this many, so that the first frame's starts have run.
constexpr long kScreenshotFrames = 2;

void pumpEvents(engine::Application& application, const engine::platform::SdlWindow& window) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    application.subsystem<engine::Input>().handleSdlEvent(toViewCoordinates(e, window));
    auto* widgets = application.findSubsystem<engine::widgets::WidgetSystem>();
    switch (e.type) {
      case SDL_QUIT:
        application.quit();
        break;
      case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_ESCAPE && !(widgets && widgets->focusedField())) {
          if (!application.backKeyClaimed()) application.quit();
        } else if (widgets) {
          if (e.key.keysym.sym == SDLK_BACKSPACE)
            widgets->pressKey(engine::widgets::EditKey::Backspace);
          else if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER)
            widgets->pressKey(engine::widgets::EditKey::Enter);
          else if (e.key.keysym.sym == SDLK_ESCAPE)
            widgets->pressKey(engine::widgets::EditKey::Escape);
        }
        break;
      case SDL_TEXTINPUT:
        if (widgets) widgets->typeText(e.text.text);
        break;
      default:
        break;
    }
  }
}
}  // namespace

bool canOpenWindow() {
  return engine::platform::SdlWindow::canOpen();
}

SDL_Event toViewCoordinates(const SDL_Event& event, const engine::platform::SdlWindow& window) {
  SDL_Event out = event;
  const float h = static_cast<float>(engine::Screen::height());
  const float w = static_cast<float>(engine::Screen::width());
  const engine::platform::WindowGeometry geometry = window.geometry();
  auto mouse = [&](Sint32& x, Sint32& y) {
    const engine::Vec2 v = geometry.windowToView(static_cast<float>(x), static_cast<float>(y));
    x = static_cast<Sint32>(std::lround(v.x));
    y = static_cast<Sint32>(std::lround(h - v.y));
  };
  switch (event.type) {
    case SDL_MOUSEMOTION:
      mouse(out.motion.x, out.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      mouse(out.button.x, out.button.y);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      const engine::Vec2 v =
          geometry.windowToView(event.tfinger.x * static_cast<float>(geometry.windowWidth),
                                event.tfinger.y * static_cast<float>(geometry.windowHeight));
      out.tfinger.x = v.x / w;
      out.tfinger.y = 1 - v.y / h;
      break;
    }
    default:
      break;
  }
  return out;
}

int runWindowed(engine::Application& application, const CommandLine& cl, const FrameHooks& hooks) {
  const auto step = [&](double dt) {
    if (hooks.before) hooks.before();
    application.step(dt);
    if (hooks.after) hooks.after();
  };
  const auto running = [&] {
    return !application.quitRequested() && !(hooks.done && hooks.done());
  };
  const bool screenshot = !cl.screenshot.empty();
  engine::platform::WindowConfig config;
  config.visible = !screenshot;
  std::string error;
  auto window = engine::platform::SdlWindow::open(config, error);
  auto& renderer = application.subsystem<engine::render::RenderSystem>();
  if (!window || !engine::platform::useWindow(renderer, *window)) {
    if (!window) engine::Log::error("slash: " + error);
    if (screenshot) return 1;  // nothing to take a picture of
    engine::Log::error("slash: no OpenGL, running headless instead");
    const long frames = cl.frames.value_or(600);
    for (long i = 0; i < frames && running(); ++i) step(cl.dt);
    return 0;
  }
  if (screenshot) {
    const long frames = cl.frames.value_or(kScreenshotFrames);
    for (long i = 0; i < frames && running(); ++i) {
      pumpEvents(application, *window);
      step(cl.dt);
    }
    const bool ok = renderer.saveScreenshot(cl.screenshot);
    renderer.releaseBackend();
    return ok ? 0 : 1;
  }

  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  const auto budget = std::chrono::duration<double>(1.0 / kFrameCap);
  for (long frame = 0; running() && (!cl.frames || frame < *cl.frames); ++frame) {
    const auto start = Clock::now();
    pumpEvents(application, *window);
    step(std::chrono::duration<double>(start - last).count());
    last = start;
    if (!window->vsync()) std::this_thread::sleep_until(start + budget);
  }
  renderer.releaseBackend();
  return 0;
}

}  // namespace app
