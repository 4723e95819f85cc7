#include "app/game_window.hpp"

#include <string>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/screen.hpp"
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
// A run that cannot draw plays this many frames headless instead, unless --frames says.
constexpr long kFallbackFrames = 600;
}  // namespace

bool canOpenWindow() {
  return engine::platform::SdlWindow::canOpen();
}

int runWindowed(engine::Application& application, const CommandLine& cl, const FrameHooks& hooks) {
  const bool screenshot = !cl.screenshot.empty();
  engine::platform::WindowConfig config;
  config.visible = !screenshot;
  config.gles = cl.gles;
  config.width = cl.windowWidth;
  config.height = cl.windowHeight;
  // The view fills the window whatever its shape: the camera shows more of the world, never
  // less, and no bars are drawn.
  config.viewAspect = 0;
  engine::Screen::setSafeArea({cl.safeTop, cl.safeBottom, cl.safeLeft, cl.safeRight});
  std::string error;
  auto window = engine::platform::SdlWindow::open(config, error);
  auto& renderer = application.subsystem<engine::render::RenderSystem>();
  FrameLoop loop;
  loop.dt = cl.dt;
  if (!window || !engine::platform::useWindow(renderer, *window)) {
    if (!window) engine::Log::error("slash: " + error);
    if (screenshot) return 1;  // nothing to take a picture of
    engine::Log::error("slash: no OpenGL, running headless instead");
    loop.frames = cl.frames.value_or(kFallbackFrames);
    runFrames(application, loop, hooks);
    return 0;
  }
  loop.pump = [&] { engine::platform::pumpEvents(application, *window); };
  if (screenshot) {
    // A picture is taken of frame --frames, also when a bot is done before it: the win or lose
    // panel a bot ends on is worth a picture.
    FrameHooks shot = hooks;
    shot.done = nullptr;
    loop.frames = cl.frames.value_or(kScreenshotFrames);
    runFrames(application, loop, shot);
    const bool ok = renderer.saveScreenshot(cl.screenshot);
    renderer.releaseBackend();
    return ok ? 0 : 1;
  }
  loop.frames = cl.frames;
  loop.realTime = true;
  // Away and out of sight, the game neither runs nor draws (a phone has no surface to draw on).
  loop.asleep = [&] { return application.inBackground() && window->minimised(); };
  loop.frameCap = window->vsync() ? 0 : kFrameCap;
  runFrames(application, loop, hooks);
  renderer.releaseBackend();
  return 0;
}

}  // namespace app
