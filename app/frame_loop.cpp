#include "app/frame_loop.hpp"

#include <chrono>
#include <thread>

#include "engine/core/application.hpp"

namespace app {
namespace {
// How often a sleeping loop looks for the events that wake it.
constexpr std::chrono::milliseconds kAsleepPoll{50};
}  // namespace

long runFrames(engine::Application& application, const FrameLoop& loop, const FrameHooks& hooks) {
  using Clock = std::chrono::steady_clock;
  const auto running = [&] {
    return !application.quitRequested() && !(hooks.done && hooks.done());
  };
  auto last = Clock::now();
  long frame = 0;
  for (; (!loop.frames || frame < *loop.frames) && running(); ++frame) {
    auto start = Clock::now();
    if (loop.pump) loop.pump();
    while (loop.asleep && loop.asleep() && !application.quitRequested()) {
      std::this_thread::sleep_for(kAsleepPoll);
      if (loop.pump) loop.pump();
      // The time asleep is no frame's: the next one starts from waking.
      start = last = Clock::now();
    }
    if (hooks.before) hooks.before();
    application.step(loop.realTime ? std::chrono::duration<double>(start - last).count() : loop.dt);
    if (hooks.after) hooks.after();
    last = start;
    if (loop.realTime && loop.frameCap > 0)
      std::this_thread::sleep_until(start + std::chrono::duration<double>(1.0 / loop.frameCap));
  }
  return frame;
}

}  // namespace app
