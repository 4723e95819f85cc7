/// The game's window and its OpenGL 3.3 core or OpenGL ES 3.0 context (SDL2); hidden for
/// offscreen rendering.
#pragma once

#include <memory>
#include <string>

#include "engine/core/vector.hpp"

struct SDL_Window;

namespace engine::platform {

struct WindowConfig {
  std::string title = "slash";
  int width = 540;  ///< window size in screen coordinates
  int height = 960;
  bool resizable = true;
  bool visible = true;  ///< false: a hidden window, for screenshots and tests
  bool vsync = true;
  bool gles = false;  ///< an OpenGL ES 3.0 context instead of a desktop 3.3 core one
  /// The game view's width over height, kept by letterboxing; 0: the view is the whole window.
  float viewAspect = 9.f / 16.f;
};

/// A rectangle of pixels, origin at the bottom left.
struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
};

/// Where the game view sits in a window, as the event pump needs it to place the pointer.
struct WindowGeometry {
  int windowWidth = 1, windowHeight = 1;      ///< screen coordinates, the unit of mouse events
  int drawableWidth = 1, drawableHeight = 1;  ///< pixels (more on high-density displays)
  PixelRect view;                             ///< the game view inside the drawable

  /// The largest rectangle of `aspect` (width over height) centred in the drawable; the whole
  /// drawable for an aspect of 0.
  static PixelRect letterbox(int drawableWidth, int drawableHeight, float aspect);
  /// Maps a point of the window (screen coordinates, origin at the top left) to pixels of the
  /// view (origin at the bottom left); points over the bars map outside the view.
  Vec2 windowToView(float windowX, float windowY) const;
};

class SdlWindow {
 public:
  /// Opens the window and makes its context current. When no display is there and
  /// SDL_VIDEODRIVER is unset, a hidden window falls back to SDL's offscreen (EGL) driver.
  /// Null, with `error` saying why, when no such context can be made.
  static std::unique_ptr<SdlWindow> open(const WindowConfig& config, std::string& error);
  /// True when SDL can reach a display (X11 or Wayland), without opening anything.
  static bool displayAvailable();
  /// True when a window can be opened at all: a display is there, or SDL_VIDEODRIVER names a
  /// driver to use instead.
  static bool canOpen();
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  SDL_Window* sdlWindow() const { return window_; }
  /// The SDL video driver in use ("x11", "offscreen", ...).
  const std::string& driver() const { return driver_; }
  /// True for an OpenGL ES context.
  bool gles() const { return gles_; }
  /// Whether the swap waits for the display's refresh.
  bool vsync() const { return vsync_; }
  /// The drawable size in pixels (may differ from the window size on high-density displays).
  int drawableWidth() const;
  int drawableHeight() const;
  /// The window size in screen coordinates, the unit of SDL's mouse events.
  int windowWidth() const;
  int windowHeight() const;
  /// The game view inside the drawable: the largest rectangle of `viewAspect`, centred.
  PixelRect viewRect() const;
  /// The sizes and the view as they are now.
  WindowGeometry geometry() const;

  /// True while the window is minimised or hidden by the system (a phone's app in the
  /// background); a window made hidden on purpose (offscreen) does not count.
  bool minimised() const;

  /// Shows the frame just drawn.
  void swap();

 private:
  SdlWindow() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  std::string driver_;
  float viewAspect_ = 9.f / 16.f;
  bool vsync_ = false;
  bool gles_ = false;
  bool ownsVideo_ = false;
};

}  // namespace engine::platform
