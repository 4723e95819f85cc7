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
  /// Back to 1080 × 1920 and no insets (tests that change the size put it back).
  static void reset() {
    setSize(kDefaultWidth, kDefaultHeight);
    setSafeArea({});
  }

  /// Pixels at each edge of the view that something covers (a phone's notch, rounded corners,
  /// its home bar): the interface stays out of them, the world is drawn under them.
  struct Insets {
    int top = 0, bottom = 0, left = 0, right = 0;
    bool operator==(const Insets&) const = default;
  };
  /// Negative insets are taken as 0; insets that would leave less than a quarter of the view
  /// across or up are shrunk (proportionally) to leave that much.
  static void setSafeArea(Insets insets);
  /// The insets as they apply to the view's current size.
  static Insets safeArea();
};

}  // namespace engine
