/// A handle to a running tween: a value moving from its current state to an end over time.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/tween/ease.hpp"

namespace engine {
class Object;
}

namespace engine::tween {

class TweenManager;

/// How a tween with several loops plays them: each loop from the start, or back and forth.
enum class LoopType : unsigned char { Restart, Yoyo };

/// The clock a tween advances by.
enum class Clock : unsigned char {
  Scaled,    ///< game time (frame step 9): freezes and slow motion stretch it
  Unscaled,  ///< real time, capped like the frame (frame step 9): keeps moving during freezes
  Physics,   ///< each fixed physics step, by the step (frame step 5): rigid-body moves
};

/// `Tween` is a small value naming a tween owned by the `TweenManager`; copy it freely. Once the
/// tween completes or is killed the handle goes inactive, and every call on it does nothing
/// (queries answer false or 0), so a stale handle is always safe to use.
///
/// Settings (`setEase`, `setLoops`...) chain and are meant for the moment the tween is made,
/// before its first update; loops, delay and relativity are refused (with an error line) after
/// it has started or been put into a sequence.
///
/// A tween is updated for the first time at the next tween step of the frame (frame step 9, or
/// the next physics step for the physics clock), and then captures its start value. One made in
/// a tween callback waits for the next frame.
class Tween {
 public:
  Tween() = default;

  /// Not yet completed or killed. A tween inside a sequence is active while its sequence is.
  bool isActive() const;
  /// Active and not paused (inside a sequence: the sequence is not paused). True during a delay.
  bool isPlaying() const;

  /// The ease of the value (default out-quad; punch and shake: linear, their oscillation has its
  /// own shape; sequences: linear, the ease then bends the whole timeline). `amplitude` and
  /// `period` as in `ease()`.
  Tween& setEase(Ease ease, float amplitude = kEaseDefault, float period = kEaseDefault);
  /// `loops` plays in all (1 by default); -1 loops for ever. Inside a sequence an endless tween
  /// plays once.
  Tween& setLoops(int loops, LoopType type = LoopType::Restart);
  /// Seconds to wait (on the tween's clock) before the first loop; played once, not per loop.
  Tween& setDelay(float seconds);
  Tween& setClock(Clock clock);
  /// Shorthand for the unscaled (true) or scaled (false) clock.
  Tween& setUnscaled(bool unscaled = true);
  /// Ties the tween to `target`: once the target is destroyed the tween stops without touching
  /// it (or, inside a sequence, skips its writes), and `killTweensOf(target)` finds it. Tweens
  /// made by the shortcuts are tied to the object they change; sequences are tied to nothing
  /// until this is called.
  Tween& setTarget(const Object* target);
  /// The end value is an offset from the start value captured at the first update.
  Tween& setRelative(bool relative = true);
  /// Called once when the tween reaches its end (not when it is killed without completing, nor
  /// when its target died). Replaces any earlier one.
  Tween& onComplete(std::function<void()> callback);

  /// Holds the tween where it is until `play`. Not for tweens inside a sequence.
  void pause();
  void play();
  /// Removes the tween. With `complete`, it first jumps to its end (a sequence runs the
  /// callbacks still ahead of it, in order) and calls its completion callback; an endless tween
  /// ends its current loop. Not for tweens inside a sequence (kill the sequence).
  void kill(bool complete = false);
  void complete() { kill(true); }

  /// Seconds of one loop, or of all loops (infinity when endless); the delay is not counted.
  float duration(bool includeLoops = true) const;
  /// Loops played to their end so far.
  int completedLoops() const;

  /// Same tween (both inactive handles of the same slot compare equal too).
  bool operator==(const Tween&) const = default;

 protected:
  friend class TweenManager;
  Tween(std::uint32_t manager, std::uint32_t index, std::uint32_t generation)
      : manager_(manager), index_(index), generation_(generation) {}

  std::uint32_t manager_ = 0;  // serial of the owning manager; 0 names none
  std::uint32_t index_ = 0;
  std::uint32_t generation_ = 0;
};

}  // namespace engine::tween
