/// The game clock: time scale, scaled and unscaled frame time, the fixed physics step.
#pragma once

#include <cstdint>

namespace engine {

class Time {
 public:
  /// Longest frame the clock accepts, in seconds; longer frames (a stall, a breakpoint) are cut.
  static constexpr float kMaximumDeltaTime = 1.f / 3.f;
  static constexpr float kDefaultFixedDeltaTime = 0.02f;

  /// Multiplies game time; 0 freezes physics, scaled waits and scaled tweens. Negative or NaN
  /// values are refused (the scale stays as it was).
  float timeScale() const { return timeScale_; }
  void setTimeScale(float scale);

  /// A paused clock runs no game time at all, whatever the time scale says: the writers of the
  /// scale (freezes, slow motion) keep their say for when it resumes. Unscaled time goes on.
  bool paused() const { return paused_; }
  void setPaused(bool paused) { paused_ = paused; }
  /// Held while the app is away (in the background, or its window without the focus): no game
  /// time runs, apart from the pause the game itself sets or lifts.
  bool held() const { return held_; }
  void setHeld(bool held) { held_ = held; }

  /// Scaled seconds of this frame; inside a physics tick, the fixed step.
  float deltaTime() const { return inPhysicsStep_ ? fixedDeltaTime_ : deltaTime_; }
  /// Real seconds of this frame, capped at `kMaximumDeltaTime`, whatever the time scale.
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  /// Seconds of game time per physics step.
  float fixedDeltaTime() const { return fixedDeltaTime_; }
  void setFixedDeltaTime(float step);

  /// Scaled seconds since start.
  double time() const { return time_; }
  /// Unscaled (capped) seconds since start.
  double unscaledTime() const { return unscaledTime_; }
  /// Real seconds since start, uncapped; drives real-time waits.
  double realtimeSinceStartup() const { return realtime_; }
  /// Frames begun since start; the first frame is 1.
  std::uint64_t frameCount() const { return frameCount_; }
  /// Physics steps run since start.
  std::uint64_t physicsStepCount() const { return physicsSteps_; }
  bool inPhysicsStep() const { return inPhysicsStep_; }

  /// Starts a frame of `realSeconds` real time (frame step 2). Called by `Application::step`.
  void beginFrame(double realSeconds);
  /// How many fixed steps this frame runs (the accumulator keeps the rest, at most a cap).
  int takePhysicsSteps();
  /// Marks the start (true) and end (false) of one physics step; a start counts the step.
  void setInPhysicsStep(bool inside);

 private:
  float timeScale_ = 1;
  float deltaTime_ = 0;
  float unscaledDeltaTime_ = 0;
  float fixedDeltaTime_ = kDefaultFixedDeltaTime;
  double time_ = 0;
  double unscaledTime_ = 0;
  double realtime_ = 0;
  double physicsAccumulator_ = 0;
  std::uint64_t frameCount_ = 0;
  std::uint64_t physicsSteps_ = 0;
  bool inPhysicsStep_ = false;
  bool paused_ = false;
  bool held_ = false;
};

}  // namespace engine
