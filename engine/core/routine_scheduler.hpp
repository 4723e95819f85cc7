/// Keeps the started routines and resumes each at its step of the frame.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/routine.hpp"

namespace engine {

class Time;

/// One started routine: the outermost coroutine frame and the innermost one that is waiting.
struct RoutineTask {
  std::uint64_t id = 0;
  const void* owner = nullptr;
  RoutineScheduler* scheduler = nullptr;
  Routine::Handle root;
  std::coroutine_handle<> leaf;
  Wait wait;
  std::uint64_t waitFrame = 0;        // frame in which the wait began
  std::uint64_t waitPhysicsStep = 0;  // physics step count when the wait began
  double wakeAt = 0;
  bool running = false;
  bool done = false;
  bool cancelled = false;
};

class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Time& time) : time_(time) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  /// Runs `routine` until its first wait and keeps it if it has not ended.
  RoutineHandle start(Routine routine, const void* owner);
  /// Ends a routine (its frames are destroyed; a running one ends when it next suspends).
  void stop(RoutineHandle handle);
  void stopAll(const void* owner);
  bool isRunning(RoutineHandle handle) const;
  std::size_t count() const;

  /// Frame step 8: next-frame, game-time, real-time, until and routine-ended waits.
  void resumeFrame();
  /// After each physics step's physics ticks.
  void resumePhysicsTick();
  /// Frame step 12.
  void resumeEndOfFrame();

  const Time& time() const { return time_; }
  /// Called by `Wait` when a routine suspends on it.
  void beginWait(RoutineTask& task, Wait wait);

 private:
  bool ready(RoutineTask& task, WaitKind pass);
  /// A wait-until condition; one that throws ends its routine like an exception inside it.
  bool holds(RoutineTask& task);
  void resume(RoutineTask& task);
  void kill(RoutineTask& task);
  void compact();

  const Time& time_;
  std::vector<std::unique_ptr<RoutineTask>> tasks_;
  std::unordered_map<std::uint64_t, RoutineTask*> byId_;
  std::uint64_t nextId_ = 1;
  int depth_ = 0;  // nesting of resume passes; compaction waits for the outermost
};

}  // namespace engine
