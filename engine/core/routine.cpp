#include "engine/core/routine.hpp"

#include <exception>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/routine_scheduler.hpp"

namespace engine {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  promise_type& p = h.promise();
  RoutineTask* task = p.task;
  if (p.continuation && task && !task->cancelled) {
    task->leaf = p.continuation;
    return p.continuation;
  }
  if (task && !p.continuation) task->done = true;
  return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
  // A failing routine ends (with its whole nest); the game goes on.
  try {
    throw;
  } catch (const std::exception& e) {
    Log::error(std::string("routine ended by an exception: ") + e.what());
  } catch (...) {
    Log::error("routine ended by an exception");
  }
  if (task) task->cancelled = true;
}

std::coroutine_handle<> Routine::await_suspend(Handle awaiting) noexcept {
  RoutineTask* task = awaiting.promise().task;
  // A routine stopped while it runs goes no further: the nested one is not even begun.
  if (task && task->cancelled) return std::noop_coroutine();
  promise_type& child = handle_.promise();
  child.task = task;
  child.continuation = awaiting;
  if (child.task) child.task->leaf = handle_;
  return handle_;
}

bool Wait::await_suspend(Routine::Handle h) noexcept {
  RoutineTask* task = h.promise().task;
  if (!task) return true;
  if (kind == WaitKind::Routine && !task->cancelled && !task->scheduler->isRunning(other))
    return false;
  task->leaf = h;
  task->scheduler->beginWait(*task, std::move(*this));
  return true;
}

}  // namespace engine
