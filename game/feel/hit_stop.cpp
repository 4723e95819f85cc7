#include "game/feel/hit_stop.hpp"

#include "engine/core/application.hpp"
#include "engine/tween/tween_manager.hpp"

namespace project {

void HitStop::Stop(float duration, float timeScale, bool slowMoAfter, float recovery) {
  if (waiting_) return;
  // A freeze started here could never be lifted: the routine that ends it would not run.
  if (!isActiveAndEnabled()) return;
  // `waiting` is writable: a caller that cleared it by hand must not leave the old freeze running
  // to end the new one early.
  // A NaN wait would never end, and so neither would the freeze.
  if (!(duration > 0)) duration = 0;
  stopRoutine(routine_);
  recovery_.kill();
  slowMo_ = slowMoAfter;
  setTimeScale(timeScale);
  routine_ = startRoutine(Wait(duration, recovery));
}

void HitStop::Stop(float duration) {
  Stop(duration, 0, false);
}

void HitStop::Override(float duration, float timeScale) {
  waiting_ = false;
  Stop(duration, timeScale, false);
}

engine::Routine HitStop::Wait(float duration, float recovery) {
  waiting_ = true;
  co_await engine::realSeconds(duration);
  if (!slowMo_) {
    finish();
    co_return;
  }
  engine::Time& time = app().time();
  recovery_ = engine::tween::TweenManager::of(app())
                  .to([&time] { return time.timeScale(); },
                      [&time](float scale) { time.setTimeScale(scale); }, 1.f, recovery)
                  .setEase(engine::tween::Ease::InOutSine)
                  .setUnscaled()
                  .setTarget(this)
                  .onComplete([this] { finish(); });
}

void HitStop::onDisable() {
  // Routines and the tween die with us; leaving the scale at 0 would freeze the game for good.
  if (!waiting_) return;
  recovery_.kill();
  finish();
}

void HitStop::setTimeScale(float scale) {
  app().time().setTimeScale(scale);
}

void HitStop::finish() {
  setTimeScale(1);
  waiting_ = false;
}

}  // namespace project
