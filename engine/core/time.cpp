#include "engine/core/time.hpp"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// A frame never runs more physics steps than this; the rest of the backlog is dropped so that a
// slow machine slows the game down instead of spiralling.
constexpr int kMaxPhysicsStepsPerFrame = 20;
}  // namespace

void Time::setTimeScale(float scale) {
  if (std::isnan(scale) || scale < 0) return;
  timeScale_ = scale;
}

void Time::setFixedDeltaTime(float step) {
  if (std::isfinite(step) && step > 0) fixedDeltaTime_ = step;
}

void Time::beginFrame(double realSeconds) {
  if (!std::isfinite(realSeconds) || realSeconds < 0) realSeconds = 0;
  ++frameCount_;
  realtime_ += realSeconds;
  unscaledDeltaTime_ = static_cast<float>(std::min<double>(realSeconds, kMaximumDeltaTime));
  deltaTime_ = paused_ || held_ ? 0.f : unscaledDeltaTime_ * timeScale_;
  unscaledTime_ += unscaledDeltaTime_;
  time_ += deltaTime_;
  physicsAccumulator_ += deltaTime_;
}

int Time::takePhysicsSteps() {
  // A tiny epsilon so that 0.02 accumulated from 60 Hz frames does not lose a step to rounding.
  int steps = static_cast<int>(std::floor((physicsAccumulator_ + 1e-7) / fixedDeltaTime_));
  if (steps <= 0) return 0;
  physicsAccumulator_ -= steps * static_cast<double>(fixedDeltaTime_);
  if (physicsAccumulator_ < 0) physicsAccumulator_ = 0;
  if (steps > kMaxPhysicsStepsPerFrame) steps = kMaxPhysicsStepsPerFrame;
  return steps;
}

void Time::setInPhysicsStep(bool inside) {
  if (inside && !inPhysicsStep_) ++physicsSteps_;
  inPhysicsStep_ = inside;
}

}  // namespace engine
