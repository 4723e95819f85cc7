/*
 * Takes the frame step off a shared float variable on each tick while counting, and raises the
 * event once the result drops below 0.
 */
#include "game/ui/countdown_timer.hpp"

#include <string>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"

namespace project {

void CountdownTimer::StartCounting(float time) {
  if (_timeLeft) _timeLeft->SetValue(time);
  _isCounting = true;
}

void CountdownTimer::onStart() {
  if (!_timeLeft)
    engine::Log::error("CountdownTimer on '" + sceneObject().name() + "' (scene '" +
                       scene().name() + "'): _timeLeft is not set; the countdown does not run");
  if (_timeLeft) {
    _timeLeft->ResetToDefaultValue();
    _timeLeft->SetValue(_timeLeft->Value());
  }
  // Set even without a variable: the tick returns early until SetTimeLeft() supplies one, then
  // counting begins.
  _isCounting = true;
}

void CountdownTimer::onFrameTick() {
  if (!_isCounting || !_timeLeft) return;
  const float t = _timeLeft->Value() - app().time().deltaTime();
  // Exactly 0 is still stored as a normal step. With 0.01 left and a step of 0.016, t is -0.006
  // and the time is up.
  if (t < 0) {
    _isCounting = false;
    // Listeners still read the last value; the variable reads 0 right after.
    if (_onTimeElapsed) _onTimeElapsed->Invoke();
    // Tested again because a listener may have cleared the variable through SetTimeLeft().
    if (_timeLeft) _timeLeft->SetValue(0);
  } else {
    _timeLeft->SetValue(t);
  }
}

}  // namespace project
