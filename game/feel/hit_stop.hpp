/// Freezes game time for a moment when something is hit, and can ease it back afterwards.
#pragma once

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/component.hpp"
#include "engine/core/routine.hpp"
#include "engine/tween/tween.hpp"

namespace project {

/// Owns the global time scale while a freeze or its recovery runs; `waiting` tells the player
/// input to keep its hands off the scale meanwhile. Users find the scene's single instance by
/// type.
class HitStop final : public engine::Component {
 public:
  /// Real seconds that the slow recovery takes to bring the time scale back to 1.
  static constexpr float kRecoveryDuration = 3.f;

  /// Sets the time scale to `timeScale` for `duration` real seconds, then back to 1 at once or,
  /// with `slowMoAfter`, along an in-out sine over `kRecoveryDuration` real seconds. Dropped
  /// while a freeze or its recovery runs, and while this component is not active (nothing would
  /// end the freeze).
  void Stop(float duration, float timeScale, bool slowMoAfter, float recovery = kRecoveryDuration);
  /// A full freeze (time scale 0) that ends with a jump back to normal speed.
  void Stop(float duration);
  /// Like `Stop` without the slow recovery, but replacing a freeze or recovery that runs: the
  /// beat of a lost level outranks the freeze of the punch that lost it.
  void Override(float duration, float timeScale);

  /// A freeze or its recovery is running.
  bool waiting() const { return waiting_; }
  void setWaiting(bool waiting) { waiting_ = waiting; }
  /// The running freeze ends with the slow recovery.
  bool slowMo() const { return slowMo_; }

  void onDisable() override;

  static void reflect(engine::TypeInfo<HitStop>& t);

 private:
  engine::Routine Wait(float duration, float recovery);
  void setTimeScale(float scale);
  void finish();

  bool waiting_ = false;
  bool slowMo_ = false;
  engine::RoutineHandle routine_;
  engine::tween::Tween recovery_;
};

}  // namespace project
