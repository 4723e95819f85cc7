/// The pooled state of one tween or sequence. Private to engine/tween.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <variant>
#include <vector>

#include "engine/core/color.hpp"
#include "engine/core/object.hpp"
#include "engine/core/random.hpp"
#include "engine/core/vector.hpp"
#include "engine/tween/tween_manager.hpp"

namespace engine::tween::detail {

inline constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

enum class Kind : unsigned char { Tweener, Punch, Shake, Sequence };

template <class T>
struct Accessors {
  std::function<T()> get;
  std::function<void(T)> set;
};
// Alpha tweens use the colour pair.
using Functions = std::variant<std::monostate, Accessors<float>, Accessors<int>, Accessors<Vec2>,
                               Accessors<Vec3>, Accessors<Color>>;

/// One step of a sequence: a nested tween (`child`) or a callback.
struct Step {
  double at = 0;      // start on the sequence's timeline, seconds
  double length = 0;  // the child's delay and all its loops; 0 for a callback
  std::uint32_t child = kNone;
  std::function<void()> callback;
  bool finished = false;  // the child has been played to its end in this loop
};

struct Record {
  std::uint32_t generation = 1;
  bool inUse = false;
  Kind kind = Kind::Tweener;
  ValueKind value = ValueKind::Float;
  Clock clock = Clock::Scaled;
  LoopType loopType = LoopType::Restart;
  Ease ease = kDefaultEase;
  bool paused = false;
  bool started = false;            // the first update has run (start values captured)
  bool killed = false;             // killed while being advanced; released after
  bool completeRequested = false;  // completed while being advanced
  bool updating = false;
  bool relative = false;
  std::uint32_t parent = kNone;  // the sequence it belongs to
  float amplitude = kEaseDefault;
  float period = kEaseDefault;
  double duration = 0;  // one loop, seconds
  double delay = 0;
  int loops = 1;               // -1: endless
  std::int64_t loop = 0;       // the loop being played
  std::int64_t completed = 0;  // loops played to their end
  double elapsed = 0;          // top-level: seconds since the first update, the delay included

  ObjectHandle target;  // generation 0: tied to nothing
  void* object = nullptr;
  RawGet get = nullptr;
  RawSet set = nullptr;
  double from[4] = {};
  double to[4] = {};
  // Everything the per-frame path of a plain tween reads lies above this line.
  Functions functions;

  // Punch and shake.
  Vec3 amount;
  int vibrato = 10;
  float elasticity = 1;
  float randomness = 90;
  bool fadeOut = true;
  bool planar = false;
  std::uint32_t seed = 0;
  // The last two shake directions worked out, so that playing on costs one draw per jolt.
  int joltIndex = -1;
  Vec3 jolt, previousJolt;
  Random joltRandom{0};

  std::function<void()> onComplete;

  // Sequences: steps sorted by `at` (equal times in placing order).
  std::vector<Step> steps;
  double lastPlaced = 0;
  double playhead = 0;
  bool atLoopStart = true;  // callbacks exactly at the playhead still run
};

}  // namespace engine::tween::detail
