#include "engine/core/routine_scheduler.hpp"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"

namespace engine {
namespace {
// Waits end on the first frame whose clock reaches the wake time; the slack absorbs the rounding
// of summed frame times.
constexpr double kWakeSlack = 1e-6;
}  // namespace

RoutineScheduler::~RoutineScheduler() {
  // Index loop with compaction held off: a routine's locals may start others as they go.
  ++depth_;
  for (std::size_t i = 0; i < tasks_.size(); ++i) {
    tasks_[i]->running = false;
    kill(*tasks_[i]);
  }
}

RoutineHandle RoutineScheduler::start(Routine routine, const void* owner) {
  if (!routine.valid()) return {};
  auto owned = std::make_unique<RoutineTask>();
  RoutineTask& task = *owned;
  task.id = nextId_++;
  task.owner = owner;
  task.scheduler = this;
  task.root = routine.release();
  task.root.promise().task = &task;
  task.leaf = task.root;
  tasks_.push_back(std::move(owned));
  byId_[task.id] = &task;
  RoutineHandle handle{task.id};
  ++depth_;
  resume(task);
  --depth_;
  if (depth_ == 0) compact();
  return handle;
}

void RoutineScheduler::stop(RoutineHandle handle) {
  auto it = byId_.find(handle.id);
  if (it == byId_.end()) return;
  ++depth_;
  kill(*it->second);
  --depth_;
}

void RoutineScheduler::stopAll(const void* owner) {
  // Killing runs the routines' local destructors, which may start routines: no compaction may
  // shift the list under this loop until it is done.
  ++depth_;
  for (std::size_t i = 0; i < tasks_.size(); ++i) {
    RoutineTask& task = *tasks_[i];
    if (task.owner == owner && !task.done && !task.cancelled) kill(task);
  }
  if (--depth_ == 0) compact();
}

bool RoutineScheduler::isRunning(RoutineHandle handle) const {
  auto it = byId_.find(handle.id);
  return it != byId_.end() && !it->second->done && !it->second->cancelled;
}

std::size_t RoutineScheduler::count() const {
  return byId_.size();
}

void RoutineScheduler::beginWait(RoutineTask& task, Wait wait) {
  task.waitFrame = time_.frameCount();
  task.waitPhysicsStep = time_.physicsStepCount();
  if (wait.kind == WaitKind::GameSeconds) task.wakeAt = time_.time() + wait.seconds;
  if (wait.kind == WaitKind::RealSeconds) task.wakeAt = time_.realtimeSinceStartup() + wait.seconds;
  task.wait = std::move(wait);
}

bool RoutineScheduler::ready(RoutineTask& task, WaitKind pass) {
  if (task.running || task.done || task.cancelled) return false;
  const WaitKind kind = task.wait.kind;
  switch (pass) {
    case WaitKind::PhysicsTick:
      return kind == WaitKind::PhysicsTick && time_.physicsStepCount() > task.waitPhysicsStep;
    case WaitKind::EndOfFrame:
      return kind == WaitKind::EndOfFrame;
    default:
      break;
  }
  if (time_.frameCount() <= task.waitFrame) return false;
  switch (kind) {
    case WaitKind::NextFrame:
      return true;
    case WaitKind::GameSeconds:
      return time_.time() + kWakeSlack >= task.wakeAt;
    case WaitKind::RealSeconds:
      return time_.realtimeSinceStartup() + kWakeSlack >= task.wakeAt;
    case WaitKind::Until:
      return holds(task);
    case WaitKind::Routine:
      return !isRunning(task.wait.other);
    default:
      return false;
  }
}

bool RoutineScheduler::holds(RoutineTask& task) {
  if (!task.wait.predicate) return true;
  try {
    return task.wait.predicate();
  } catch (const std::exception& e) {
    Log::error(std::string("routine ended by an exception in its wait condition: ") + e.what());
  } catch (...) {
    Log::error("routine ended by an exception in its wait condition");
  }
  kill(task);
  return false;
}

void RoutineScheduler::resume(RoutineTask& task) {
  if (task.done || task.cancelled) return;
  task.running = true;
  task.leaf.resume();
  task.running = false;
  if (task.done || task.cancelled) kill(task);
}

void RoutineScheduler::kill(RoutineTask& task) {
  task.cancelled = task.cancelled || !task.done;
  if (task.running) return;  // resume() finishes the job once the frame suspends
  byId_.erase(task.id);
  if (task.root) {
    // Destroying the outermost frame destroys the nested ones it holds.
    auto root = std::exchange(task.root, {});
    task.leaf = {};
    root.destroy();
  }
}

void RoutineScheduler::compact() {
  std::erase_if(tasks_, [](const std::unique_ptr<RoutineTask>& t) {
    return (t->done || t->cancelled) && !t->running && !t->root;
  });
}

namespace {
template <class Tasks, class Ready, class Resume>
void resumePass(Tasks& tasks, Ready ready, Resume resume) {
  // New routines may be added while we walk; index access keeps that safe, and they are not
  // ready in the frame they began waiting.
  for (std::size_t i = 0; i < tasks.size(); ++i)
    if (ready(*tasks[i])) resume(*tasks[i]);
}
}  // namespace

void RoutineScheduler::resumeFrame() {
  ++depth_;
  resumePass(
      tasks_, [&](RoutineTask& t) { return ready(t, WaitKind::NextFrame); },
      [&](RoutineTask& t) { resume(t); });
  if (--depth_ == 0) compact();
}

void RoutineScheduler::resumePhysicsTick() {
  ++depth_;
  resumePass(
      tasks_, [&](RoutineTask& t) { return ready(t, WaitKind::PhysicsTick); },
      [&](RoutineTask& t) { resume(t); });
  if (--depth_ == 0) compact();
}

void RoutineScheduler::resumeEndOfFrame() {
  ++depth_;
  resumePass(
      tasks_, [&](RoutineTask& t) { return ready(t, WaitKind::EndOfFrame); },
      [&](RoutineTask& t) { resume(t); });
  if (--depth_ == 0) compact();
}

}  // namespace engine
