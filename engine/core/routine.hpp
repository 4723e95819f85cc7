/// Timed routines: C++20 coroutines that wait for frames, game time, real time or conditions.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

class RoutineScheduler;
struct RoutineTask;

/// A coroutine body. Write a member function returning `Routine` that `co_await`s the waits below
/// (or another `Routine`, which then runs nested to its end), and hand it to
/// `Component::startRoutine`. A `Routine` that is never started never runs.
class Routine {
 public:
  struct promise_type {
    RoutineTask* task = nullptr;           // the started routine this frame belongs to
    std::coroutine_handle<> continuation;  // the routine awaiting this one, if nested

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Routine() { reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  Handle release() { return std::exchange(handle_, {}); }

  /// Awaiting a routine runs it nested, inside the awaiting routine's life, until it ends.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(Handle awaiting) noexcept;
  void await_resume() const noexcept {}

 private:
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

/// Names a started routine; stays valid (and harmless) after the routine has ended.
struct RoutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

/// What a suspended routine waits for.
enum class WaitKind {
  NextFrame,
  PhysicsTick,
  GameSeconds,
  RealSeconds,
  Until,
  EndOfFrame,
  Routine
};

/// The awaitable returned by the wait functions below.
struct Wait {
  WaitKind kind = WaitKind::NextFrame;
  double seconds = 0;
  std::function<bool()> predicate;
  RoutineHandle other;

  bool await_ready() const noexcept { return false; }
  /// False (go on at once) for a routine-ended wait whose routine has already ended.
  bool await_suspend(Routine::Handle h) noexcept;
  void await_resume() const noexcept {}
};

/// Resume on the next frame (step 8 of the frame).
inline Wait nextFrame() {
  return Wait{WaitKind::NextFrame, 0, {}, {}};
}
/// Resume after the next physics step's physics ticks.
inline Wait nextPhysicsTick() {
  return Wait{WaitKind::PhysicsTick, 0, {}, {}};
}
/// Resume once `t` seconds of scaled game time have passed (stands still at time scale 0).
inline Wait seconds(double t) {
  return Wait{WaitKind::GameSeconds, t, {}, {}};
}
/// Resume once `t` seconds of unscaled time have passed, whatever the time scale.
inline Wait realSeconds(double t) {
  return Wait{WaitKind::RealSeconds, t, {}, {}};
}
/// Resume on the first frame (from the next one on) on which `pred` is true.
/// Pass a named predicate when it captures anything that owns memory: GCC 12 destroys the
/// temporaries of a `co_await` expression twice when the routine is destroyed while it waits.
inline Wait until(std::function<bool()> pred) {
  return Wait{WaitKind::Until, 0, std::move(pred), {}};
}
/// Resume at the end of this frame, after rendering.
inline Wait endOfFrame() {
  return Wait{WaitKind::EndOfFrame, 0, {}, {}};
}
/// Resume once the routine started as `other` has ended (at once if it already has).
inline Wait routineEnded(RoutineHandle other) {
  return Wait{WaitKind::Routine, 0, {}, other};
}

}  // namespace engine
