/*
 * Implements the handle side of tweens and sequences. A call finds the manager by its serial and,
 * in nearly all methods, resolves the handle to a record there before reading or changing it; if a
 * lookup fails, nothing happens and queries answer false or 0. Settings that would upset a
 * timeline already in use first ask `settled`. Sequence building treats the record's `duration` as
 * the current end and `lastPlaced` as the start of the latest step, and leaves the placing of
 * tweens and callbacks to the manager.
 */
#include "engine/tween/tween.hpp"

#include <cmath>
#include <limits>

#include "engine/core/log.hpp"
#include "engine/tween/detail/tween_record.hpp"
#include "engine/tween/sequence.hpp"
#include "engine/tween/tween_manager.hpp"

namespace engine::tween {

using detail::kNone;
using detail::Record;

namespace {
// Returns true when the change must be refused, and logs the reason itself, so call it only when a
// change is really being attempted. `what` opens the message: "loops" gives "tweens: loops cannot
// change once...". Callers test for a null record first, because this takes a reference.
bool settled(const Record& r, const char* what) {
  if (r.started || r.elapsed > 0 || r.parent != kNone) {
    Log::error(std::string("tweens: ") + what +
               " cannot change once a tween has started or joined a sequence");
    return true;
  }
  return false;
}
}  // namespace

bool Tween::isActive() const {
  TweenManager* m = TweenManager::bySerial(manager_);
  return m && m->resolve(*this);
}

bool Tween::isPlaying() const {
  TweenManager* m = TweenManager::bySerial(manager_);
  const Record* r = m ? m->resolve(*this) : nullptr;
  // Climbs from the tween through its enclosing sequences. One paused record on the way answers
  // false, and reaching an unpaused record without a parent answers true, so a step two sequences
  // deep stops counting as playing when the outermost is paused.
  while (r) {
    if (r->paused) return false;
    if (r->parent == kNone) return true;
    r = &m->record(r->parent);
  }
  return false;
}

Tween& Tween::setEase(Ease ease, float amplitude, float period) {
  TweenManager* m = TweenManager::bySerial(manager_);
  if (Record* r = m ? m->resolve(*this) : nullptr) {
    // There is no `settled` check, so the ease can change while the tween runs. All three values
    // are overwritten: a call without amplitude and period resets earlier ones to the ease's
    // defaults.
    r->ease = ease;
    r->amplitude = amplitude;
    r->period = period;
  }
  return *this;
}

Tween& Tween::setLoops(int loops, LoopType type) {
  TweenManager* m = TweenManager::bySerial(manager_);
  Record* r = m ? m->resolve(*this) : nullptr;
  if (!r || settled(*r, "loops")) return *this;
  // Any negative count becomes -1 and 0 becomes 1, so -5 loops for ever and 0 plays once.
  // `duration` relies on a negative count meaning endless.
  r->loops = loops < 0 ? -1 : loops == 0 ? 1 : loops;
  r->loopType = type;
  return *this;
}

Tween& Tween::setDelay(float seconds) {
  TweenManager* m = TweenManager::bySerial(manager_);
  Record* r = m ? m->resolve(*this) : nullptr;
  if (!r || settled(*r, "the delay")) return *this;
  // NaN, infinite and negative delays all become 0.
  r->delay = std::isfinite(seconds) && seconds > 0 ? seconds : 0.f;
  return *this;
}

Tween& Tween::setClock(Clock clock) {
  TweenManager* m = TweenManager::bySerial(manager_);
  if (Record* r = m ? m->resolve(*this) : nullptr) {
    r->clock = clock;
    // The manager's flag is raised as well as the record's clock. Moving the tween to another
    // clock later does not lower the flag here.
    if (clock == Clock::Physics) m->physicsClock_ = true;
  }
  return *this;
}

Tween& Tween::setUnscaled(bool unscaled) {
  // Either value replaces the current clock, so `setUnscaled(false)` also takes a tween off the
  // physics clock.
  return setClock(unscaled ? Clock::Unscaled : Clock::Scaled);
}

Tween& Tween::setTarget(const Object* target) {
  TweenManager* m = TweenManager::bySerial(manager_);
  Record* r = m ? m->resolve(*this) : nullptr;
  if (!r) return *this;
  // With `object` set, only the target already held is accepted; null is refused too. The null
  // test must come before `handle()` is called. Without `object`, any target may be set, and null
  // clears it.
  if (r->object && (!target || target->handle() != r->target)) {
    // Shortcut tweens write through a raw pointer that only their own target keeps valid.
    Log::error("tweens: a shortcut tween stays tied to the object it changes");
    return *this;
  }
  r->target = target ? target->handle() : ObjectHandle{};
  return *this;
}

Tween& Tween::setRelative(bool relative) {
  TweenManager* m = TweenManager::bySerial(manager_);
  Record* r = m ? m->resolve(*this) : nullptr;
  if (!r || settled(*r, "relativity")) return *this;
  r->relative = relative;
  return *this;
}

Tween& Tween::onComplete(std::function<void()> callback) {
  TweenManager* m = TweenManager::bySerial(manager_);
  if (Record* r = m ? m->resolve(*this) : nullptr) r->onComplete = std::move(callback);
  return *this;
}

void Tween::pause() {
  TweenManager* m = TweenManager::bySerial(manager_);
  Record* r = m ? m->resolve(*this) : nullptr;
  if (!r) return;
  if (r->parent != kNone) {
    Log::error("tweens: a tween inside a sequence cannot be paused on its own");
    return;
  }
  r->paused = true;
}

void Tween::play() {
  TweenManager* m = TweenManager::bySerial(manager_);
  // Clears only this record's own flag; calling it on a step does not resume a paused sequence.
  if (Record* r = m ? m->resolve(*this) : nullptr) r->paused = false;
}

void Tween::kill(bool complete) {
  TweenManager* m = TweenManager::bySerial(manager_);
  // `killRecord` receives just the slot index, so the handle must be resolved first; otherwise a
  // stale handle could remove whichever tween holds that slot now.
  if (m && m->resolve(*this)) m->killRecord(index_, complete);
}

float Tween::duration(bool includeLoops) const {
  TweenManager* m = TweenManager::bySerial(manager_);
  const Record* r = m ? m->resolve(*this) : nullptr;
  if (!r) return 0;
  if (!includeLoops) return static_cast<float>(r->duration);
  // An endless tween of zero length answers 0 rather than infinity. For a loop of 0.5 s, three
  // loops give 1.5, and -1 gives infinity.
  if (r->loops < 0) return r->duration > 0 ? std::numeric_limits<float>::infinity() : 0.f;
  return static_cast<float>(r->duration * r->loops);
}

int Tween::completedLoops() const {
  TweenManager* m = TweenManager::bySerial(manager_);
  const Record* r = m ? m->resolve(*this) : nullptr;
  if (!r) return 0;
  // The 64-bit count is capped before the cast, so a very long-running endless tween stays at the
  // largest `int` instead of wrapping.
  return static_cast<int>(std::min<std::int64_t>(r->completed, std::numeric_limits<int>::max()));
}

// --- Sequence ------------------------------------------------------------------------------

Sequence& Sequence::append(Tween tween) {
  TweenManager* m = TweenManager::bySerial(manager_);
  if (const Record* r = m ? m->resolve(*this) : nullptr) m->place(*this, r->duration, tween, true);
  return *this;
}

Sequence& Sequence::join(Tween tween) {
  TweenManager* m = TweenManager::bySerial(manager_);
  // `lastPlaced` may also be the start of a wait, in which case the joined tween runs alongside
  // that wait.
  if (const Record* r = m ? m->resolve(*this) : nullptr)
    m->place(*this, r->lastPlaced, tween, true);
  return *this;
}

Sequence& Sequence::insert(float seconds, Tween tween) {
  TweenManager* m = TweenManager::bySerial(manager_);
  // The position comes from the caller, so neither the handle nor `seconds` is checked here before
  // `place` gets them.
  if (m) m->place(*this, seconds, tween, true);
  return *this;
}

Sequence& Sequence::appendInterval(float seconds) {
  TweenManager* m = TweenManager::bySerial(manager_);
  Record* r = m ? m->resolve(*this) : nullptr;
  if (!r || settled(*r, "a sequence")) return *this;
  // Zero, negative, NaN and infinite waits are dropped without an error line. An infinite one
  // would leave no usable end for later appends.
  if (!(seconds > 0) || !std::isfinite(seconds)) return *this;
  // The old end must be saved before `duration` grows. With an end of 3, a wait of 2 sets
  // `lastPlaced` to 3 and `duration` to 5: `join` then places at 3, `append` at 5.
  r->lastPlaced = r->duration;
  r->duration += seconds;
  return *this;
}

Sequence& Sequence::prependInterval(float seconds) {
  TweenManager* m = TweenManager::bySerial(manager_);
  Record* r = m ? m->resolve(*this) : nullptr;
  if (!r || settled(*r, "a sequence")) return *this;
  if (!(seconds > 0) || !std::isfinite(seconds)) return *this;
  // Steps, end and `lastPlaced` must shift by the same amount, or a later `join` would miss its
  // partner. Prepending 0.5 to steps at 0 and 1 with an end of 3 gives 0.5, 1.5 and 3.5.
  for (detail::Step& s : r->steps) s.at += seconds;
  r->duration += seconds;
  r->lastPlaced += seconds;
  return *this;
}

Sequence& Sequence::appendCallback(std::function<void()> callback) {
  TweenManager* m = TweenManager::bySerial(manager_);
  if (const Record* r = m ? m->resolve(*this) : nullptr)
    m->placeCallback(*this, r->duration, std::move(callback));
  return *this;
}

Sequence& Sequence::insertCallback(float seconds, std::function<void()> callback) {
  TweenManager* m = TweenManager::bySerial(manager_);
  // As in `insert`, the time is passed on unchecked; with no manager the callback is simply
  // dropped.
  if (m) m->placeCallback(*this, seconds, std::move(callback));
  return *this;
}

}  // namespace engine::tween
