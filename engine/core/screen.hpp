/// The size of the game's view in pixels: the window's drawable size, or a phone-sized default.
#pragma once

namespace engine {

/// Process-wide, like the display it stands for. Headless runs keep the default 1080 × 1920
/// (portrait); the window sets the real size whenever it changes.
class Screen {
 public:
  static constexpr int kDefaultWidth = 1080;
  static constexpr int kDefaultHeight = 1920;

  /// Width and height in pixels, always at least 1.
  static int width();
  static int height();
  /// Sets the view's size in pixels; values below 1 are taken as 1 (a minimised window).
  static void setSize(int width, int height);
  /// Back to 1080 × 1920 (tests that change the size put it back).
  static void reset() { setSize(kDefaultWidth, kDefaultHeight); }
};

}  // namespace engine
