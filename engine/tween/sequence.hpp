/// A handle to a tween sequence: tweens, waits and callbacks placed on one timeline.
#pragma once

#include <functional>

#include "engine/tween/tween.hpp"

namespace engine::tween {

/// Made by `TweenManager::sequence()`. Steps are placed while the sequence is built, before its
/// first update; once it has started it is locked and further placements are refused with an
/// error line.
///
/// Steps that start at the same time run in the order they were placed. The playhead moves once
/// per update: every callback it passes runs (in time order), every tween it covers jumps to its
/// place, and a tween captures its start value when the playhead first reaches it. A tween
/// placed in a sequence belongs to it from then on: it follows the sequence's clock, pause and
/// kill. A tween on the physics clock brings the whole sequence onto that clock.
///
/// Restart loops rewind every step to its start (latest first) before the next loop, so that
/// callbacks at time 0 run again. Callbacks run only while the playhead moves forwards; under an
/// ease that overshoots (back, elastic) the playhead may pass a callback twice, and it runs twice.
class Sequence : public Tween {
 public:
  Sequence() = default;

  /// Places `tween` at the end of the sequence.
  Sequence& append(Tween tween);
  /// Places `tween` at the start of the step placed last, so both run together.
  Sequence& join(Tween tween);
  /// Places `tween` at `seconds` from the start of the sequence.
  Sequence& insert(float seconds, Tween tween);
  /// A wait of `seconds` at the end.
  Sequence& appendInterval(float seconds);
  /// A wait of `seconds` before everything placed so far.
  Sequence& prependInterval(float seconds);
  /// A callback at the end (so far) of the sequence.
  Sequence& appendCallback(std::function<void()> callback);
  /// A callback at `seconds` from the start; past the end, it lengthens the sequence.
  Sequence& insertCallback(float seconds, std::function<void()> callback);

  // The settings of `Tween`, returning the sequence so that building can go on.
  Sequence& setEase(Ease ease, float amplitude = kEaseDefault, float period = kEaseDefault) {
    Tween::setEase(ease, amplitude, period);
    return *this;
  }
  Sequence& setLoops(int loops, LoopType type = LoopType::Restart) {
    Tween::setLoops(loops, type);
    return *this;
  }
  Sequence& setDelay(float seconds) {
    Tween::setDelay(seconds);
    return *this;
  }
  Sequence& setClock(Clock clock) {
    Tween::setClock(clock);
    return *this;
  }
  Sequence& setUnscaled(bool unscaled = true) {
    Tween::setUnscaled(unscaled);
    return *this;
  }
  Sequence& setTarget(const Object* target) {
    Tween::setTarget(target);
    return *this;
  }
  Sequence& onComplete(std::function<void()> callback) {
    Tween::onComplete(std::move(callback));
    return *this;
  }

 private:
  friend class TweenManager;
  explicit Sequence(const Tween& t) : Tween(t) {}
};

}  // namespace engine::tween
