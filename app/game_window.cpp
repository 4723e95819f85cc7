#include "app/game_window.hpp"

#include <chrono>
#include <string>
#include <thread>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/gl_backend.hpp"
#include "engine/platform/sdl_events.hpp"
#include "engine/platform/sdl_window.hpp"
#include "engine/render/render_system.hpp"

namespace app {
namespace {
// Frames per second when the swap does not wait for the display.
constexpr double kFrameCap = 60;
// A screenshot without --frames renders this many, so that the first frame's starts have run.
constexpr long kScreenshotFrames = 2;
}  // namespace

bool canOpenWindow() {
  return engine::platform::SdlWindow::canOpen();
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
      engine::platform::pumpEvents(application, *window);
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
    engine::platform::pumpEvents(application, *window);
    step(std::chrono::duration<double>(start - last).count());
    last = start;
    if (!window->vsync()) std::this_thread::sleep_until(start + budget);
  }
  renderer.releaseBackend();
  return 0;
}

}  // namespace app
