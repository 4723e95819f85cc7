/// The gameplay's delay helper: a timed routine that runs an action after some game time.
#pragma once

#include <functional>
#include <utility>

#include "engine/core/routine.hpp"

namespace project {

/// Waits `time` seconds of scaled game time (a freeze pauses it), then runs `action` once. Start
/// it on the component that owns the action: `startRoutine(WaitAndDo(0.1f, [this] { ... }))`;
/// the routine, and so the action, dies with that component.
inline engine::Routine WaitAndDo(float time, std::function<void()> action) {
  co_await engine::seconds(time);
  if (action) action();
}

}  // namespace project
