/// The one loop that runs the game's frames, in a window or headless, with whoever plays (the
/// bot) called around each frame.
#pragma once

#include <functional>
#include <optional>

namespace engine {
class Application;
}

namespace app {

/// Calls made around each frame (all optional).
struct FrameHooks {
  std::function<void()> before, after;
  std::function<bool()> done;  ///< true: leave the loop
};

struct FrameLoop {
  std::optional<long> frames;  ///< stop after this many frames; none: until the game quits
  double dt = 1.0 / 60.0;      ///< seconds per frame of a fixed-step run
  /// Each frame lasts the real time since the last one instead of `dt` (a window).
  bool realTime = false;
  /// Real time: frames per second at most, by sleeping out the rest of a frame's share; 0 when
  /// something else paces the frames (the swap waits for the display).
  double frameCap = 0;
  std::function<void()> pump;  ///< before each frame and its hooks: the window's events
  /// True while nothing can be seen (the window minimised, the app in the background): no frame
  /// runs and nothing is drawn; the events are still pumped, a few times a second.
  std::function<bool()> asleep;
};

/// Runs frames until the application quits, `hooks.done` says so or `loop.frames` have run.
/// Returns the number of frames run.
long runFrames(engine::Application& application, const FrameLoop& loop,
               const FrameHooks& hooks = {});

}  // namespace app
