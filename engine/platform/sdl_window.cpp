/*
 * Opens an SDL window with its GL context and works out where the game view lies in it. Sizes come
 * in two units, screen coordinates for the window and pixels for the drawable, and WindowGeometry
 * holds both so that a pointer position can be carried from one to the other. The sizes are asked
 * from SDL on each call and not stored, so a resize shows up in the next viewRect or geometry.
 */
#include "engine/platform/sdl_window.hpp"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace engine::platform {

// Compares the shape of the drawable with the aspect to see which side limits the view. At 9:16, a
// drawable of 1920x1080 is too wide: the height stays 1080, the width becomes 608 and x is 656.
// One of 1080x2400 is too tall: the height becomes 1920 and y is 240.
PixelRect WindowGeometry::letterbox(int dw, int dh, float aspect) {
  dw = std::max(dw, 1);
  dh = std::max(dh, 1);
  PixelRect r;
  // Written as a negation so that a NaN aspect also gives the whole drawable.
  if (!(aspect > 0)) return {0, 0, dw, dh};
  if (static_cast<float>(dw) / static_cast<float>(dh) > aspect) {
    r.height = dh;
    r.width = std::max(1, static_cast<int>(std::lround(static_cast<float>(dh) * aspect)));
  } else {
    r.width = dw;
    r.height = std::max(1, static_cast<int>(std::lround(static_cast<float>(dw) / aspect)));
  }
  r.x = (dw - r.width) / 2;
  r.y = (dh - r.height) / 2;
  return r;
}

// Scales to pixels, flips y, then subtracts the corner of the view. With a 540x960 window, a
// 1080x1920 drawable and the view filling it, the point (10, 20) becomes (20, 1880).
Vec2 WindowGeometry::windowToView(float windowX, float windowY) const {
  const float sx = static_cast<float>(drawableWidth) / static_cast<float>(std::max(windowWidth, 1));
  const float sy =
      static_cast<float>(drawableHeight) / static_cast<float>(std::max(windowHeight, 1));
  return {windowX * sx - static_cast<float>(view.x),
          (static_cast<float>(drawableHeight) - windowY * sy) - static_cast<float>(view.y)};
}

// Looks at the environment alone; a variable that is set but empty counts as missing.
bool SdlWindow::displayAvailable() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 && *x11) || (wayland && *wayland);
}

bool SdlWindow::canOpen() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  return displayAvailable() || (driver && *driver);
}

std::unique_ptr<SdlWindow> SdlWindow::open(const WindowConfig& config, std::string& error) {
  const char* chosen = std::getenv("SDL_VIDEODRIVER");
  if ((!chosen || !*chosen) && !displayAvailable()) {
    if (config.visible) {
      error = "no display to open a window on (DISPLAY is not set)";
      return nullptr;
    }
    // Mesa's EGL gives SDL's offscreen driver a real GL context without any display.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot start SDL's video: ") + SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<SdlWindow> w(new SdlWindow());
  // From here on the destructor undoes whatever has been made, so the early returns below need no
  // cleanup of their own.
  w->ownsVideo_ = true;
  // Zero is kept, as it means the whole window; a negative, infinite or NaN aspect falls back to
  // 9:16.
  w->viewAspect_ = config.viewAspect == 0                                      ? 0
                   : config.viewAspect > 0 && std::isfinite(config.viewAspect) ? config.viewAspect
                                                                               : 9.f / 16.f;
  if (const char* driver = SDL_GetCurrentVideoDriver()) w->driver_ = driver;

  w->gles_ = config.gles;
  // SDL reads these attributes when it creates the window and the context, so they have to be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, config.gles ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                      config.gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // the world pass has its own depth buffer
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
  flags |= config.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
  w->window_ =
      SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       std::max(config.width, 1), std::max(config.height, 1), flags);
  if (!w->window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) {
    error = std::string(config.gles ? "cannot make an OpenGL ES 3.0 context: "
                                    : "cannot make an OpenGL 3.3 core context: ") +
            SDL_GetError();
    return nullptr;
  }
  SDL_GL_MakeCurrent(w->window_, w->context_);
  // Records what was really obtained: vsync stays false for a hidden window or when the driver
  // refuses the interval.
  w->vsync_ = config.vsync && config.visible && SDL_GL_SetSwapInterval(1) == 0;
  if (!w->vsync_) SDL_GL_SetSwapInterval(0);
  return w;
}

SdlWindow::~SdlWindow() {
  // Reverse order of creation: the context goes before its window, and the video subsystem last.
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int SdlWindow::drawableWidth() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  // At least 1, also when SDL reports 0, so that callers can divide by it.
  return std::max(w, 1);
}

int SdlWindow::drawableHeight() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return std::max(h, 1);
}

int SdlWindow::windowWidth() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return std::max(w, 1);
}

int SdlWindow::windowHeight() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return std::max(h, 1);
}

PixelRect SdlWindow::viewRect() const {
  return WindowGeometry::letterbox(drawableWidth(), drawableHeight(), viewAspect_);
}

WindowGeometry SdlWindow::geometry() const {
  WindowGeometry g;
  g.windowWidth = windowWidth();
  g.windowHeight = windowHeight();
  g.drawableWidth = drawableWidth();
  g.drawableHeight = drawableHeight();
  g.view = WindowGeometry::letterbox(g.drawableWidth, g.drawableHeight, viewAspect_);
  return g;
}

bool SdlWindow::minimised() const {
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0;
}

void SdlWindow::swap() {
  SDL_GL_SwapWindow(window_);
}

}  // namespace engine::platform
