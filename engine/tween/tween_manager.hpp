/// The tween manager: owns every tween and sequence and advances them once per frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/color.hpp"
#include "engine/core/object.hpp"
#include "engine/core/subsystem.hpp"
#include "engine/core/vector.hpp"
#include "engine/tween/sequence.hpp"
#include "engine/tween/tween.hpp"

namespace engine::tween {

namespace detail {
struct Record;
}

/// What a tween moves. Values travel as up to four doubles: x y z, or r g b a.
enum class ValueKind : unsigned char { Float, Int, Vec2, Vec3, Color, Alpha };

/// The accessors the shortcuts use: plain functions over the object they were made for, so that
/// a running tween never allocates and never calls into a destroyed object (the tween checks its
/// target first).
using RawGet = void (*)(void* object, double* out);
using RawSet = void (*)(void* object, const double* in);

/// Owned by the `Application` (`app.subsystem<TweenManager>()`, or `TweenManager::of(app)`).
/// Advances scaled and unscaled tweens at frame step 9 and physics-clock tweens at each physics
/// step (frame step 5), each in the order the tweens were made. Tweens live in a pool: once it
/// has grown to the busiest moment's size, making, running and ending tweens allocates nothing
/// (callbacks that capture more than two pointers allocate when they are made, as any
/// `std::function` does).
///
/// A physics step runs physics-clock tweens before the simulation step (see `SubsystemOrder`).
///
/// Times are exact to the frame: a position within 10 microseconds of a step's time counts as
/// reaching it, so a 1 s tween stepped by 0.1 s ends on the 10th update whatever the float
/// rounding of the steps.
///
/// A callback that throws is reported with an error line and its tween is killed; the frame goes
/// on.
class TweenManager final : public Subsystem {
 public:
  static constexpr SubsystemOrder kOrder = SubsystemOrder::Tweens;
  /// Positions closer than this (seconds) to a step's time count as reaching it.
  static constexpr double kTimeEpsilon = 1e-5;
  /// A sequence whose loops are shorter than a frame plays at most this many whole loops (with
  /// their callbacks) in one update; the rest are skipped.
  static constexpr int kMaxLoopsPerUpdate = 64;

  explicit TweenManager(Application& app);
  ~TweenManager() override;

  /// The manager of `app`, made on first use.
  static TweenManager& of(Application& app);

  /// Tweens through a getter and a setter, from the value the getter gives at the first update
  /// to `end` over `duration` seconds. They are tied to no object: call `setTarget` when the
  /// functions reach into one that may be destroyed.
  Tween to(std::function<float()> get, std::function<void(float)> set, float end, float duration);
  Tween to(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end, float duration);
  Tween to(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, float duration);
  Tween to(std::function<Color()> get, std::function<void(Color)> set, Color end, float duration);
  /// Whole numbers: tweened as reals and rounded at every step (a counter rolling up).
  Tween toInt(std::function<int()> get, std::function<void(int)> set, int end, float duration);
  /// Only the alpha of a colour; red, green and blue are read back at every step and kept.
  Tween toAlpha(std::function<Color()> get, std::function<void(Color)> set, float endAlpha,
                float duration);

  /// Oscillates around the start value by `punch` and returns exactly to it. `vibrato`: swings
  /// per second (at least two swings in all); `elasticity` in [0, 1]: how far the swings back go
  /// past the start (0 never, 1 as far as the punch, decaying).
  Tween punch(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 punch, float duration,
              int vibrato = 10, float elasticity = 1);
  /// Jitters around the start value and returns exactly to it. `strength` per axis; `vibrato`:
  /// jolts per second; `randomness` in degrees (0..180): how far each jolt's direction strays
  /// from the opposite of the last one; `fadeOut`: the jolts weaken to nothing; `planar`: jolts
  /// stay in the x-y plane. Directions come from the shared `Random`, drawn once when made.
  Tween shake(std::function<Vec3()> get, std::function<void(Vec3)> set, float duration,
              Vec3 strength, int vibrato = 10, float randomness = 90, bool fadeOut = true,
              bool planar = false);

  /// The shortcuts' form: `get`/`set` are called with `object`, which must stay valid for as long
  /// as `target` is alive (usually `object` is the target itself). `end` holds as many values as
  /// `kind` has (Alpha: one).
  Tween toRaw(const Object& target, void* object, RawGet get, RawSet set, ValueKind kind,
              const double* end, float duration);
  Tween punchRaw(const Object& target, void* object, RawGet get, RawSet set, Vec3 punch,
                 float duration, int vibrato = 10, float elasticity = 1);
  Tween shakeRaw(const Object& target, void* object, RawGet get, RawSet set, float duration,
                 Vec3 strength, int vibrato = 10, float randomness = 90, bool fadeOut = true,
                 bool planar = false);

  /// An empty sequence to build.
  Sequence sequence();
  /// Calls `callback` after `delay` seconds (a sequence of a wait and the callback).
  Sequence delayedCall(float delay, std::function<void()> callback);

  /// Kills every tween and sequence tied to `target` (not tweens inside sequences); with
  /// `complete` each first jumps to its end. Returns how many were killed.
  int killTweensOf(const Object& target, bool complete = false);
  /// True when some active tween or sequence is tied to `target`.
  bool isTweening(const Object& target) const;
  void killAll(bool complete = false);
  /// Tweens and sequences running or waiting (not counting tweens inside sequences).
  std::size_t activeCount() const;

  void onTweens(float dt, float unscaledDt) override;
  void onPhysicsStep(float step) override;

 private:
  friend class Tween;
  friend class Sequence;

  static TweenManager* bySerial(std::uint32_t serial);
  detail::Record* resolve(const Tween& handle) const;
  detail::Record& record(std::uint32_t index) const;
  std::uint32_t indexOf(const detail::Record& r) const;
  std::uint32_t acquire();
  void release(std::uint32_t index);
  Tween handleOf(std::uint32_t index) const;
  Tween makeTweener(ValueKind kind, float duration, const double* end);

  void advanceAll(bool physics, float dt, float unscaledDt);
  void advanceTop(std::uint32_t index, double dt);
  void completeNow(std::uint32_t index);
  void finish(std::uint32_t index);
  void killRecord(std::uint32_t index, bool complete);
  /// Moves a tween to `t` seconds after it began (its delay included); true once it is done.
  bool gotoTime(detail::Record& r, double t);
  /// `gotoTime` at the record's elapsed time as the root, killing the tween if anything throws.
  bool guardedGoto(detail::Record& r);
  void startup(detail::Record& r);
  void applyValue(detail::Record& r, double position);
  void advanceSequence(detail::Record& r, std::int64_t loop, double position);
  void beginLoop(detail::Record& r, std::int64_t loop);
  double playheadFor(const detail::Record& r, std::int64_t loop, double position) const;
  void movePlayhead(detail::Record& r, double to);
  bool rootKilled() const;
  void place(Sequence& s, double at, Tween t, bool updateLast);
  void placeCallback(Sequence& s, double at, std::function<void()> callback);
  bool invokeSafely(const std::function<void()>& fn, const char* what);

  std::uint32_t serial_;
  std::vector<std::unique_ptr<detail::Record[]>> chunks_;
  std::vector<std::uint32_t> free_;
  struct Entry {
    std::uint32_t index;
    std::uint32_t generation;
  };
  std::vector<Entry> active_;       // top-level tweens, in the order they were made
  bool physicsClock_ = false;       // some tween may be on the physics clock, so physics steps look
  detail::Record* root_ = nullptr;  // the top-level tween being advanced, if any
};

}  // namespace engine::tween
