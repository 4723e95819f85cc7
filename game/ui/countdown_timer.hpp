/// Counts a float variable down to zero in game time and raises an event object when time is up.
#pragma once

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "game/bindings/event_object.hpp"
#include "game/variables/float_variable.hpp"

namespace project {

/// Before its first frame it puts `_timeLeft` back to the variable's default (the start time)
/// and starts counting. It counts by the scaled frame step, so freezes hold it and slow motion
/// slows it. The event is raised on the tick that would take the time below 0, while the
/// variable still reads the last value; the variable reads 0 right after. Stopped, it stays
/// stopped until `StartCounting` or `Resume`.
class CountdownTimer final : public engine::Component {
 public:
  static void reflect(engine::TypeInfo<CountdownTimer>& t);

  /// Writes `time` (seconds) to the variable and starts counting.
  void StartCounting(float time);
  void Pause() { _isCounting = false; }
  /// Counts on from the variable's current value.
  void Resume() { _isCounting = true; }

  bool IsCounting() const { return _isCounting; }
  void SetTimeLeft(common::variables::FloatVariable* v) { _timeLeft = v; }
  void SetOnTimeElapsed(common::variables::EventObject* e) { _onTimeElapsed = e; }

  void onStart() override;
  void onFrameTick() override;

 private:
  engine::Ref<common::variables::FloatVariable> _timeLeft;
  bool _isCounting = false;
  engine::Ref<common::variables::EventObject> _onTimeElapsed;
};

}  // namespace project
