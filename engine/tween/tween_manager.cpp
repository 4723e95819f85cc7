// Sections:
//   Values, punches and shakes: readValue(), writeValue(), punchOffset(), shakeOffset()
//   Pool: the constructor, acquire(), release(), resolve(), bySerial(), activeCount()
//   Making tweens: to(), toInt(), toAlpha(), toRaw(), punch(), shake(), sequence(), delayedCall()
//   Building sequences: place(), placeCallback()
//   Advancing: advanceAll(), finish(), killRecord(), killTweensOf(), gotoTime(), movePlayhead()

#include "engine/tween/tween_manager.hpp"

#include <algorithm>
#include <cmath>
#include <exception>
#include <numbers>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/quaternion.hpp"
#include "engine/tween/detail/tween_record.hpp"

namespace engine::tween {

using detail::Kind;
using detail::kNone;
using detail::Record;
using detail::Step;

namespace {
// Runs tweens: timed changes of a value read and written through accessors, alone or as steps of a
// sequence. Records live in a pool of fixed chunks, and handles name them by manager serial, index
// and generation, so a stale handle resolves to nothing. Each pass walks the active list, adds
// time to the top-level tweens on its clock and lets gotoTime() turn elapsed time into a loop and
// a position. A sequence then moves its playhead, which drives its children through gotoTime()
// again. Callbacks may make, kill or complete tweens during a pass, so kills of a running tween
// are deferred and ended entries are swept afterwards.
constexpr std::uint32_t kChunkShift = 8;
constexpr std::uint32_t kChunkSize = 1u << kChunkShift;
// Slack for time comparisons: summed frame times that land a hair short of a boundary still count
// as having reached it.
constexpr double kEps = TweenManager::kTimeEpsilon;
constexpr float kPiF = std::numbers::pi_v<float>;

// Maps serial numbers to living managers. A handle carries the serial instead of a pointer, so one
// that outlives its manager finds no entry rather than a dangling address.
struct Registry {
  std::vector<std::pair<std::uint32_t, TweenManager*>> live;
  std::uint32_t next = 1;
};
Registry& registry() {
  static Registry* instance = new Registry();  // outlives every static object
  return *instance;
}

// --- Values, punches and shakes ------------------------------------------------------------

int componentsOf(ValueKind kind) {
  switch (kind) {
    case ValueKind::Float:
    case ValueKind::Int:
    case ValueKind::Alpha:
      return 1;
    case ValueKind::Vec2:
      return 2;
    case ValueKind::Vec3:
      return 3;
    case ValueKind::Color:
      return 4;
  }
  return 1;
}

// Rounds to nearest with halves away from zero, so 2.5 gives 3 and -2.5 gives -3, and saturates at
// the ends of int, because casting an out-of-range double to int is undefined. The first test is
// negated so that NaN fails it and yields the minimum.
int roundToInt(double v) {
  const double r = std::round(v);
  if (!(r > -2147483648.0)) return std::numeric_limits<int>::min();  // also NaN
  if (r > 2147483647.0) return std::numeric_limits<int>::max();
  return static_cast<int>(r);
}

// Raw function pointers win over the stored std::function pair. The caller's array must hold as
// many doubles as the value kind has components, up to four for a colour.
void readValue(Record& r, double* out) {
  if (r.get) {
    r.get(r.object, out);
    return;
  }
  std::visit(
      [&](auto& fns) {
        using F = std::decay_t<decltype(fns)>;
        if constexpr (std::is_same_v<F, detail::Accessors<float>>) {
          out[0] = fns.get();
        } else if constexpr (std::is_same_v<F, detail::Accessors<int>>) {
          out[0] = fns.get();
        } else if constexpr (std::is_same_v<F, detail::Accessors<Vec2>>) {
          const Vec2 v = fns.get();
          out[0] = v.x, out[1] = v.y;
        } else if constexpr (std::is_same_v<F, detail::Accessors<Vec3>>) {
          const Vec3 v = fns.get();
          out[0] = v.x, out[1] = v.y, out[2] = v.z;
        } else if constexpr (std::is_same_v<F, detail::Accessors<Color>>) {
          const Color c = fns.get();
          // Alpha tweens share the colour accessors, so the value kind, not the accessor type,
          // decides whether one component or four are used.
          if (r.value == ValueKind::Alpha) {
            out[0] = c.a;
          } else {
            out[0] = c.r, out[1] = c.g, out[2] = c.b, out[3] = c.a;
          }
        }
      },
      r.functions);
}

void writeValue(Record& r, const double* v) {
  if (r.set) {
    r.set(r.object, v);
    return;
  }
  std::visit(
      [&](auto& fns) {
        using F = std::decay_t<decltype(fns)>;
        const auto f = [&](int i) { return static_cast<float>(v[i]); };
        if constexpr (std::is_same_v<F, detail::Accessors<float>>) {
          fns.set(f(0));
        } else if constexpr (std::is_same_v<F, detail::Accessors<int>>) {
          fns.set(roundToInt(v[0]));
        } else if constexpr (std::is_same_v<F, detail::Accessors<Vec2>>) {
          fns.set(Vec2{f(0), f(1)});
        } else if constexpr (std::is_same_v<F, detail::Accessors<Vec3>>) {
          fns.set(Vec3{f(0), f(1), f(2)});
        } else if constexpr (std::is_same_v<F, detail::Accessors<Color>>) {
          // Reads the colour afresh and replaces only its alpha, so changes made elsewhere to red,
          // green and blue during the fade survive.
          if (r.value == ValueKind::Alpha)
            fns.set(fns.get().withAlpha(f(0)));
          else
            fns.set(Color{f(0), f(1), f(2), f(3)});
        }
      },
      r.functions);
}

// Generation 0 means that no target was set; such a tween is never considered gone and runs until
// it ends or is killed.
bool targetGone(const Record& r) {
  return r.target.generation != 0 && !Object::isAlive(r.target);
}

// Swings of a punch or jolts of a shake: vibrato per second, at least two (out and back).
int segmentsOf(const Record& r) {
  const double n = static_cast<double>(std::max(0, r.vibrato)) * r.duration;
  return n >= 2 ? static_cast<int>(std::min(n, 1e6)) : 2;
}

// A punch goes out to the punch, swings back past the start (by the elasticity) and forth, each
// swing smaller, and ends on the start.
Vec3 punchPoint(const Record& r, int k, int n) {
  if (k >= n - 1) return {};
  if (k == 0) return r.amount;
  const float decay = static_cast<float>(n - k) / static_cast<float>(n);
  return k % 2 == 1 ? r.amount * (-decay * std::clamp(r.elasticity, 0.f, 1.f)) : r.amount * decay;
}

Vec3 punchOffset(const Record& r, float f) {
  // Outside the open range 0 to 1 the offset is exactly zero, so the tween starts and ends on the
  // value it read. The negated test also catches NaN.
  if (!(f > 0) || f >= 1) return {};
  const int n = segmentsOf(r);
  const float x = f * static_cast<float>(n);
  // Float rounding can bring x up to n when f is just below 1, so the segment index is capped. For
  // f = 0.5 and n = 5, x is 2.5: segment 2, halfway from point 1 to point 2.
  const int k = std::min(n - 1, static_cast<int>(x));
  const float u = x - static_cast<float>(k);
  const Vec3 a = k == 0 ? Vec3{} : punchPoint(r, k - 1, n);
  const Vec3 b = punchPoint(r, k, n);
  // The hit leaves fast; every later swing turns smoothly at its ends.
  const float w = k == 0 ? std::sin(u * kPiF / 2) : -(std::cos(kPiF * u) - 1) / 2;
  return a + (b - a) * w;
}

// Picks a random unit direction, in the xy plane if planar. If the normalized sample comes out as
// zero, the x axis stands in, so the shake still has a direction to reverse from.
Vec3 firstJolt(Random& rng, bool planar) {
  if (planar) {
    const float angle = rng.range(0.f, 360.f) * (kPiF / 180);
    return {std::cos(angle), std::sin(angle), 0};
  }
  const Vec3 d = rng.insideUnitSphere().normalized();
  return d == Vec3{} ? Vec3{1, 0, 0} : d;
}

// Roughly opposite the last jolt, straying by up to `randomness` degrees.
Vec3 nextJolt(Random& rng, Vec3 last, float randomness, bool planar) {
  const float stray = rng.range(-randomness, randomness);
  if (planar) {
    // Turns half a circle from the last direction and adds the stray: a jolt at 30 degrees with a
    // stray of 20 is followed by one at 230.
    const float angle = std::atan2(last.y, last.x) + (180 + stray) * (kPiF / 180);
    return {std::cos(angle), std::sin(angle), 0};
  }
  const Vec3 opposite = -last;
  // The cross product gives an axis perpendicular to the opposite direction, so rotating about it
  // by the stray changes the direction by that angle. It vanishes when the sample is parallel to
  // that direction; the z axis is tried next, and x remains for a direction along z itself.
  Vec3 axis = Vec3::cross(opposite, rng.insideUnitSphere()).normalized();
  if (axis == Vec3{}) axis = Vec3::cross(opposite, Vec3{0, 0, 1}).normalized();
  if (axis == Vec3{}) axis = {1, 0, 0};
  return (Quat::angleAxis(stray, axis) * opposite).normalized();
}

// Directions of jolts k - 1 and k, worked out from the seed and kept for the next frame.
void joltsAt(Record& r, int k, Vec3& before, Vec3& at) {
  // The generator only runs forwards, so going back to an earlier jolt, as a yoyo or a new loop
  // does, restarts from the seed and replays. The same seed gives the same path each time. An
  // index of -1, set by startup(), means nothing has been worked out yet.
  if (r.joltIndex < 0 || k < r.joltIndex) {
    r.joltRandom.seed(r.seed);
    r.jolt = firstJolt(r.joltRandom, r.planar);
    r.previousJolt = {};
    r.joltIndex = 0;
  }
  const float randomness = std::clamp(r.randomness, 0.f, 180.f);
  while (r.joltIndex < k) {
    r.previousJolt = r.jolt;
    r.jolt = nextJolt(r.joltRandom, r.jolt, randomness, r.planar);
    ++r.joltIndex;
  }
  at = r.jolt;
  before = r.previousJolt;
}

// Like punchOffset(), but moves in straight lines between jolts in random directions. With n
// segments there are n - 1 jolts, numbered 0 to n - 2, and the last segment leads home.
Vec3 shakeOffset(Record& r, float f) {
  if (!(f > 0) || f >= 1) return {};
  const int n = segmentsOf(r);
  const float x = f * static_cast<float>(n);
  const int k = std::min(n - 1, static_cast<int>(x));
  const float u = x - static_cast<float>(k);
  Vec3 dirBefore, dirAt;
  // In the last segment k is n - 1, which has no jolt of its own, so the index is held at n - 2
  // and the direction received as the current one is really that of jolt k - 1.
  joltsAt(r, std::min(k, n - 2), dirBefore, dirAt);
  const auto point = [&](int j, Vec3 dir) {
    if (j < 0 || j >= n - 1) return Vec3{};
    // When fading, jolt j has size (n - j) / n: with 5 segments the jolts measure 1, 0.8, 0.6 and
    // 0.4 of the strength. Without fading they keep full size until the return.
    const float size = r.fadeOut ? static_cast<float>(n - j) / static_cast<float>(n) : 1.f;
    return Vec3::scale(dir, r.amount) * size;
  };
  // The last segment returns from the last jolt (k - 1 == n - 2) to the start.
  const Vec3 a = k == n - 1 ? point(k - 1, dirAt) : point(k - 1, dirBefore);
  const Vec3 b = k == n - 1 ? Vec3{} : point(k, dirAt);
  return a + (b - a) * u;
}

std::string describeFailure(const std::exception* e) {
  return std::string("tweens: a tween's callback or accessor failed (") +
         (e ? e->what() : "unknown exception") + "); the tween is killed";
}
}  // namespace

// --- Pool ----------------------------------------------------------------------------------

TweenManager::TweenManager(Application& app) : Subsystem(app) {
  Registry& reg = registry();
  serial_ = reg.next++;
  // Serial 0 is skipped when the counter wraps, because bySerial() treats 0 as no manager.
  if (reg.next == 0) reg.next = 1;
  reg.live.emplace_back(serial_, this);
}

TweenManager::~TweenManager() {
  auto& live = registry().live;
  std::erase_if(live, [this](const auto& entry) { return entry.second == this; });
}

TweenManager& TweenManager::of(Application& app) {
  return app.subsystem<TweenManager>();
}

TweenManager* TweenManager::bySerial(std::uint32_t serial) {
  if (serial == 0) return nullptr;
  for (const auto& [s, manager] : registry().live)
    if (s == serial) return manager;
  return nullptr;
}

// Splits an index into chunk and slot: 517 is slot 5 of chunk 2. There is no range check, so an
// index from a handle must go through resolve() first.
Record& TweenManager::record(std::uint32_t index) const {
  return chunks_[index >> kChunkShift][index & (kChunkSize - 1)];
}

// The inverse of record(), found by testing which chunk's address range holds the record. The
// search is linear in the number of chunks.
std::uint32_t TweenManager::indexOf(const Record& r) const {
  for (std::uint32_t c = 0; c < chunks_.size(); ++c) {
    const Record* base = chunks_[c].get();
    if (&r >= base && &r < base + kChunkSize)
      return (c << kChunkShift) + static_cast<std::uint32_t>(&r - base);
  }
  return kNone;
}

// Returns null for a handle of another manager, an index beyond the pool, a slot that was released
// or reused, or a tween already marked killed but still finishing its update. Callers must test
// the result.
Record* TweenManager::resolve(const Tween& handle) const {
  if (handle.manager_ != serial_) return nullptr;
  if ((handle.index_ >> kChunkShift) >= chunks_.size()) return nullptr;
  Record& r = record(handle.index_);
  return r.inUse && r.generation == handle.generation_ && !r.killed ? &r : nullptr;
}

std::uint32_t TweenManager::acquire() {
  if (free_.empty()) {
    const auto base = static_cast<std::uint32_t>(chunks_.size()) << kChunkShift;
    // Growth adds a separate array and never moves existing records. References to a Record held
    // across a callback therefore stay valid even when that callback makes more tweens.
    chunks_.push_back(std::make_unique<Record[]>(kChunkSize));
    free_.reserve(free_.size() + kChunkSize);
    // Pushed in reverse, since slots are taken from the back: the lowest index of the new chunk is
    // handed out first.
    for (std::uint32_t i = kChunkSize; i-- > 0;) free_.push_back(base + i);
  }
  const std::uint32_t index = free_.back();
  free_.pop_back();
  Record& r = record(index);
  r.inUse = true;
  active_.push_back({index, r.generation});
  return index;
}

// Frees a record together with the children of its steps, at any depth. Its entry in the active
// list stays behind, and the changed generation marks that entry as stale until advanceAll()
// sweeps it.
void TweenManager::release(std::uint32_t index) {
  Record& r = record(index);
  if (!r.inUse) return;
  r.inUse = false;  // first, so that a cycle could never recurse
  for (const Step& s : r.steps)
    if (s.child != kNone) release(s.child);
  // A fresh record, keeping the step list's storage for the next sequence.
  std::vector<Step> steps = std::move(r.steps);
  steps.clear();
  // The new generation invalidates every handle and active entry made for the old tween. Zero is
  // skipped when the counter wraps.
  const std::uint32_t generation = r.generation + 1 == 0 ? 1 : r.generation + 1;
  r = Record{};
  r.generation = generation;
  r.steps = std::move(steps);
  free_.push_back(index);
}

Tween TweenManager::handleOf(std::uint32_t index) const {
  return Tween(serial_, index, record(index).generation);
}

std::size_t TweenManager::activeCount() const {
  std::size_t n = 0;
  for (const Entry& e : active_) {
    const Record& r = record(e.index);
    // Children of a sequence are not counted, so a sequence counts as one tween however many steps
    // it holds.
    if (r.inUse && r.generation == e.generation && r.parent == kNone && !r.killed) ++n;
  }
  return n;
}

// --- Making tweens -------------------------------------------------------------------------

Tween TweenManager::makeTweener(ValueKind kind, float duration, const double* end) {
  const std::uint32_t index = acquire();
  Record& r = record(index);
  r.kind = Kind::Tweener;
  r.value = kind;
  r.duration = std::isfinite(duration) ? std::max(0.f, duration) : 0.f;
  std::copy(end, end + componentsOf(kind), r.to);
  return handleOf(index);
}

Tween TweenManager::to(std::function<float()> get, std::function<void(float)> set, float end,
                       float duration) {
  const double e[1] = {end};
  Tween t = makeTweener(ValueKind::Float, duration, e);
  record(t.index_).functions = detail::Accessors<float>{std::move(get), std::move(set)};
  return t;
}

Tween TweenManager::toInt(std::function<int()> get, std::function<void(int)> set, int end,
                          float duration) {
  // A double holds every 32-bit int exactly, so large ends lose nothing on the way; writeValue()
  // rounds the values in between.
  const double e[1] = {static_cast<double>(end)};
  Tween t = makeTweener(ValueKind::Int, duration, e);
  record(t.index_).functions = detail::Accessors<int>{std::move(get), std::move(set)};
  return t;
}

Tween TweenManager::to(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end,
                       float duration) {
  const double e[2] = {end.x, end.y};
  Tween t = makeTweener(ValueKind::Vec2, duration, e);
  record(t.index_).functions = detail::Accessors<Vec2>{std::move(get), std::move(set)};
  return t;
}

Tween TweenManager::to(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end,
                       float duration) {
  const double e[3] = {end.x, end.y, end.z};
  Tween t = makeTweener(ValueKind::Vec3, duration, e);
  record(t.index_).functions = detail::Accessors<Vec3>{std::move(get), std::move(set)};
  return t;
}

Tween TweenManager::to(std::function<Color()> get, std::function<void(Color)> set, Color end,
                       float duration) {
  const double e[4] = {end.r, end.g, end.b, end.a};
  Tween t = makeTweener(ValueKind::Color, duration, e);
  record(t.index_).functions = detail::Accessors<Color>{std::move(get), std::move(set)};
  return t;
}

Tween TweenManager::toAlpha(std::function<Color()> get, std::function<void(Color)> set,
                            float endAlpha, float duration) {
  const double e[1] = {endAlpha};
  Tween t = makeTweener(ValueKind::Alpha, duration, e);
  record(t.index_).functions = detail::Accessors<Color>{std::move(get), std::move(set)};
  return t;
}

Tween TweenManager::toRaw(const Object& target, void* object, RawGet get, RawSet set,
                          ValueKind kind, const double* end, float duration) {
  Tween t = makeTweener(kind, duration, end);
  Record& r = record(t.index_);
  // The handle lets the tween stop once the target is no longer alive, before the raw object
  // pointer is used again. It is also what killTweensOf() and isTweening() match on.
  r.target = target.handle();
  r.object = object;
  r.get = get;
  r.set = set;
  return t;
}

namespace {
void setUpOscillation(Record& r, Kind kind, Vec3 amount, float duration, int vibrato) {
  r.kind = kind;
  r.value = ValueKind::Vec3;
  // The eased fraction is what the offset functions receive, so a linear ease keeps the swings
  // evenly spaced in time.
  r.ease = Ease::Linear;
  r.amount = amount;
  r.duration = std::isfinite(duration) ? std::max(0.f, duration) : 0.f;
  r.vibrato = vibrato;
}
}  // namespace

Tween TweenManager::punch(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 amount,
                          float duration, int vibrato, float elasticity) {
  const std::uint32_t index = acquire();
  Record& r = record(index);
  setUpOscillation(r, Kind::Punch, amount, duration, vibrato);
  r.elasticity = elasticity;
  r.functions = detail::Accessors<Vec3>{std::move(get), std::move(set)};
  return handleOf(index);
}

Tween TweenManager::punchRaw(const Object& target, void* object, RawGet get, RawSet set,
                             Vec3 amount, float duration, int vibrato, float elasticity) {
  const std::uint32_t index = acquire();
  Record& r = record(index);
  setUpOscillation(r, Kind::Punch, amount, duration, vibrato);
  r.elasticity = elasticity;
  r.target = target.handle();
  r.object = object;
  r.get = get;
  r.set = set;
  return handleOf(index);
}

Tween TweenManager::shake(std::function<Vec3()> get, std::function<void(Vec3)> set, float duration,
                          Vec3 strength, int vibrato, float randomness, bool fadeOut, bool planar) {
  const std::uint32_t index = acquire();
  Record& r = record(index);
  setUpOscillation(r, Kind::Shake, strength, duration, vibrato);
  r.randomness = randomness;
  r.fadeOut = fadeOut;
  r.planar = planar;
  // Drawn once when the shake is made; all its jolts follow from this seed, so loops and rewinds
  // retrace the same path.
  r.seed = Random::shared().next();
  r.functions = detail::Accessors<Vec3>{std::move(get), std::move(set)};
  return handleOf(index);
}

Tween TweenManager::shakeRaw(const Object& target, void* object, RawGet get, RawSet set,
                             float duration, Vec3 strength, int vibrato, float randomness,
                             bool fadeOut, bool planar) {
  const std::uint32_t index = acquire();
  Record& r = record(index);
  setUpOscillation(r, Kind::Shake, strength, duration, vibrato);
  r.randomness = randomness;
  r.fadeOut = fadeOut;
  r.planar = planar;
  r.seed = Random::shared().next();
  r.target = target.handle();
  r.object = object;
  r.get = get;
  r.set = set;
  return handleOf(index);
}

Sequence TweenManager::sequence() {
  const std::uint32_t index = acquire();
  Record& r = record(index);
  r.kind = Kind::Sequence;
  r.ease = Ease::Linear;
  return Sequence(handleOf(index));
}

// A sequence of one interval and one callback, so a delayed call can be handled and killed like
// any other sequence.
Sequence TweenManager::delayedCall(float delay, std::function<void()> callback) {
  Sequence s = sequence();
  s.appendInterval(delay).appendCallback(std::move(callback));
  return s;
}

// --- Building sequences --------------------------------------------------------------------

void TweenManager::place(Sequence& s, double at, Tween t, bool updateLast) {
  Record* seq = resolve(s);
  if (!seq) return;
  if (seq->started || seq->elapsed > 0) {
    Log::error("tweens: a sequence cannot change once it has started; the step is dropped");
    return;
  }
  if (seq->parent != kNone) {
    Log::error("tweens: a sequence cannot change once it is inside another; the step is dropped");
    return;
  }
  Record* child = resolve(t);
  if (!child) {
    Log::error("tweens: the tween placed in a sequence is not active; the step is dropped");
    return;
  }
  if (child == seq) {
    Log::error("tweens: a sequence cannot contain itself; the step is dropped");
    return;
  }
  if (child->parent != kNone) {
    Log::error("tweens: the tween is in a sequence already; the step is dropped");
    return;
  }
  if (child->started || child->elapsed > 0) {
    Log::error("tweens: a tween that has started cannot join a sequence; the step is dropped");
    return;
  }
  if (!(at >= 0) || !std::isfinite(at)) {
    Log::error("tweens: a sequence step needs a time of 0 or more; it is placed at 0");
    at = 0;
  }
  // An endless tween has no length, and a step needs one to place its end and extend the sequence.
  if (child->loops < 0) {
    Log::error("tweens: an endless tween inside a sequence plays once");
    child->loops = 1;
  }
  // From here on the sequence drives the child: the active list skips records with a parent, and
  // releasing the sequence releases the child.
  child->parent = indexOf(*seq);
  // One physics child moves the whole sequence to the physics clock, because children have no time
  // of their own. Nesting that sequence in another passes the clock on through this same line.
  if (child->clock == Clock::Physics) seq->clock = Clock::Physics;
  Step step;
  step.at = at;
  // The length is fixed now and includes the delay and all loops: a delay of 0.5 with 2 loops of 2
  // s gives 4.5. Placed at 1, it stretches the sequence to at least 5.5.
  step.length = child->delay + child->duration * child->loops;
  step.child = t.index_;
  // upper_bound places the step after those with the same time, so steps that start together run
  // in the order they were added. movePlayhead() relies on this sorting to stop early.
  auto pos = std::upper_bound(seq->steps.begin(), seq->steps.end(), at,
                              [](double a, const Step& st) { return a < st.at; });
  seq->steps.insert(pos, std::move(step));
  seq->duration = std::max(seq->duration, at + child->delay + child->duration * child->loops);
  if (updateLast) seq->lastPlaced = at;
}

void TweenManager::placeCallback(Sequence& s, double at, std::function<void()> callback) {
  Record* seq = resolve(s);
  if (!seq) return;
  if (seq->started || seq->elapsed > 0 || seq->parent != kNone) {
    Log::error(
        "tweens: a sequence cannot change once it has started or is inside another; the "
        "callback is dropped");
    return;
  }
  if (!(at >= 0) || !std::isfinite(at)) {
    Log::error("tweens: a sequence callback needs a time of 0 or more; it is placed at 0");
    at = 0;
  }
  Step step;
  step.at = at;
  step.callback = std::move(callback);
  auto pos = std::upper_bound(seq->steps.begin(), seq->steps.end(), at,
                              [](double a, const Step& st) { return a < st.at; });
  seq->steps.insert(pos, std::move(step));
  // A callback later than everything else lengthens the sequence, so the playhead can reach it.
  seq->duration = std::max(seq->duration, at);
  seq->lastPlaced = at;
}

// --- Advancing -----------------------------------------------------------------------------

void TweenManager::onTweens(float dt, float unscaledDt) {
  advanceAll(false, dt, unscaledDt);
}

// Fixed steps have a single length, so it is passed for both time arguments.
void TweenManager::onPhysicsStep(float step) {
  advanceAll(true, step, step);
}

void TweenManager::advanceAll(bool physics, float dt, float unscaledDt) {
  // Tweens made by callbacks during this pass land past `n` and start with the next one.
  const std::size_t n = active_.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Copied, not referenced: a callback that makes a tween can grow the active list and move its
    // entries.
    const Entry e = active_[i];
    Record& r = record(e.index);
    if (!r.inUse || r.generation != e.generation || r.parent != kNone) continue;
    if ((r.clock == Clock::Physics) != physics) continue;
    advanceTop(e.index, r.clock == Clock::Unscaled ? unscaledDt : dt);
  }
  bool physicsClock = false;
  // Sweeping waits until the loop is over, so that indexes into the list stay valid while
  // callbacks release tweens. Records that joined a sequence lose their entry here as well.
  std::erase_if(active_, [&](const Entry& e) {
    const Record& r = record(e.index);
    const bool gone = !r.inUse || r.generation != e.generation || r.parent != kNone;
    physicsClock = physicsClock || (!gone && r.clock == Clock::Physics);
    return gone;
  });
  physicsClock_ = physicsClock;
}

bool TweenManager::guardedGoto(Record& r) {
  // A throwing accessor or callback kills its tween; the frame goes on.
  Record* outer = std::exchange(root_, &r);
  r.updating = true;
  bool done = false;
  try {
    done = gotoTime(r, r.elapsed);
  } catch (const std::exception& ex) {
    Log::error(describeFailure(&ex));
    r.killed = true;
  } catch (...) {
    Log::error(describeFailure(nullptr));
    r.killed = true;
  }
  r.updating = false;
  root_ = outer;
  return done;
}

void TweenManager::advanceTop(std::uint32_t index, double dt) {
  Record& r = record(index);
  if (r.paused) return;
  if (targetGone(r)) {
    release(index);  // stops without touching it, and without its callback
    return;
  }
  // The first update runs even with a zero step, so a tween without delay reads its start value
  // and writes once under a frozen clock.
  if (r.started && dt <= 0) return;  // a frozen clock leaves the value to whoever else sets it
  r.elapsed += std::max(0.0, dt);
  const bool done = guardedGoto(r);
  // Only now is the update off the stack, so requests made by callbacks can be carried out. A kill
  // takes precedence over a completion.
  if (r.killed)
    release(index);
  else if (r.completeRequested)
    completeNow(index);
  else if (done)
    finish(index);
}

void TweenManager::finish(std::uint32_t index) {
  // Taken out before release(), which resets the record and would destroy the callback with it.
  std::function<void()> callback = std::move(record(index).onComplete);
  release(index);  // first: the callback may make tweens, even in this very slot
  if (!callback) return;
  try {
    callback();
  } catch (const std::exception& ex) {
    Log::error(std::string("tweens: a completion callback failed: ") + ex.what());
  } catch (...) {
    Log::error("tweens: a completion callback failed");
  }
}

// Jumps to the end of the last loop, lets the value or the remaining steps play out, then finishes
// with the completion callback. It must not run while the same record is updating; killRecord()
// defers that case.
void TweenManager::completeNow(std::uint32_t index) {
  Record& r = record(index);
  if (targetGone(r)) {
    release(index);
    return;
  }
  if (r.loops < 0) {
    // An endless tween ends the loop it is in.
    const std::int64_t current = r.started ? r.loop : 0;
    // A tween in loop 2, counting from 0, gets 3 loops, so the end of the current loop becomes its
    // end. The cap keeps the count within int.
    r.loops =
        static_cast<int>(std::min<std::int64_t>(current + 1, std::numeric_limits<int>::max()));
  }
  r.completeRequested = false;
  r.elapsed = r.delay + r.duration * r.loops;
  guardedGoto(r);
  if (r.killed)
    release(index);
  else
    finish(index);
}

void TweenManager::killRecord(std::uint32_t index, bool complete) {
  Record& r = record(index);
  if (r.parent != kNone) {
    Log::error(
        "tweens: a tween inside a sequence cannot be killed or completed on its own; "
        "kill the sequence");
    return;
  }
  if (r.killed) return;
  if (r.updating) {
    // Its update is on the stack: it ends when that returns.
    if (complete)
      r.completeRequested = true;
    else
      r.killed = true;
    return;
  }
  if (complete)
    completeNow(index);
  else
    release(index);
}

// Returns how many top-level tweens were asked to end, including any that are mid-update and will
// end when it returns. A target with generation 0 matches nothing, or it would match every tween
// without a target.
int TweenManager::killTweensOf(const Object& target, bool complete) {
  const ObjectHandle handle = target.handle();
  if (handle.generation == 0) return 0;
  int killed = 0;
  // Only the tweens that exist now: ones made by completion callbacks are left alone.
  const std::size_t n = active_.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Entry e = active_[i];
    Record& r = record(e.index);
    if (!r.inUse || r.generation != e.generation || r.parent != kNone || r.killed) continue;
    if (r.target != handle) continue;
    killRecord(e.index, complete);
    ++killed;
  }
  return killed;
}

bool TweenManager::isTweening(const Object& target) const {
  const ObjectHandle handle = target.handle();
  if (handle.generation == 0) return false;
  for (const Entry& e : active_) {
    const Record& r = record(e.index);
    if (r.inUse && r.generation == e.generation && r.parent == kNone && !r.killed &&
        r.target == handle)
      return true;
  }
  return false;
}

void TweenManager::killAll(bool complete) {
  const std::size_t n = active_.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Entry e = active_[i];
    Record& r = record(e.index);
    if (!r.inUse || r.generation != e.generation || r.parent != kNone) continue;
    killRecord(e.index, complete);
  }
}

// A kill from inside a sequence's callback is marked on the outermost record, so nested sequences
// check that one to know when to stop playing steps.
bool TweenManager::rootKilled() const {
  return root_ && root_->killed;
}

void TweenManager::startup(Record& r) {
  r.started = true;
  if (r.kind == Kind::Sequence) {
    r.playhead = 0;
    r.atLoopStart = true;
    r.loop = 0;
    return;
  }
  r.joltIndex = -1;
  if (targetGone(r)) return;  // nothing to read, and it will write nothing either
  // Read at the first update past the delay, so changes to the value during the delay become part
  // of the start.
  readValue(r, r.from);
  // Turns a relative end into an absolute one: from 3 by 2 ends at 5. This happens once per tween,
  // so loops and rewinds do not add the start again.
  if (r.relative && r.kind == Kind::Tweener)
    for (int i = 0; i < componentsOf(r.value); ++i) r.to[i] += r.from[i];
}

// Puts a tween at time t, counted from before its delay, and returns true once all its loops are
// over. It works from t alone and leaves elapsed untouched, so a sequence can send its children
// forwards or back.
bool TweenManager::gotoTime(Record& r, double t) {
  if (t < r.delay - kEps) {
    // Rewound into the delay by an enclosing sequence: back to the start.
    if (r.started) {
      if (r.kind == Kind::Sequence)
        advanceSequence(r, 0, 0);
      else {
        r.loop = 0;
        applyValue(r, 0);
      }
      r.completed = 0;
    }
    return false;
  }
  if (!r.started) startup(r);
  const double p = std::max(0.0, t - r.delay);
  const double d = r.duration;
  std::int64_t loop = 0;
  double position = d;
  bool done = false;
  // A duration of zero cannot be divided into loops. The tween goes straight to its end position
  // and is done at once unless it is endless.
  if (d <= kEps) {
    done = r.loops >= 0;
    r.completed = done ? r.loops : 0;
  } else {
    // With a duration of 2 and 3 loops, 5 s past the delay is loop 2 at position 1. At 6 s the
    // quotient is 3, so the tween holds loop 2 at position 2 and is done.
    const double k = std::floor((p + kEps) / d);
    if (r.loops >= 0 && k >= r.loops) {
      loop = r.loops - 1;
      done = true;
      r.completed = r.loops;
    } else {
      // The cap keeps the conversion to a 64-bit integer defined for an enormous quotient.
      loop = static_cast<std::int64_t>(std::min(k, 9e15));
      position = std::clamp(p - static_cast<double>(loop) * d, 0.0, d);
      r.completed = loop;
    }
  }
  if (r.kind == Kind::Sequence) {
    advanceSequence(r, loop, position);
  } else {
    r.loop = loop;
    applyValue(r, position);
  }
  return done;
}

void TweenManager::applyValue(Record& r, double position) {
  if (targetGone(r)) return;
  const double d = r.duration;
  // Odd yoyo loops run backwards: with a duration of 2, position 0.5 in loop 1 becomes 1.5, a
  // fraction of 0.75. The ease is applied after mirroring, so the way back retraces the way out.
  const double raw = r.loopType == LoopType::Yoyo && (r.loop & 1) ? d - position : position;
  const float f = d > 0 ? static_cast<float>(raw / d) : 1.f;
  const float e = ease(r.ease, f, r.amplitude, r.period);
  double v[4];
  const int n = componentsOf(r.value);
  if (r.kind == Kind::Tweener) {
    // The ends are written exactly, not through the lerp's rounding.
    for (int i = 0; i < n; ++i)
      v[i] = e == 0 ? r.from[i] : e == 1 ? r.to[i] : r.from[i] + (r.to[i] - r.from[i]) * e;
  } else {
    const Vec3 o = r.kind == Kind::Punch ? punchOffset(r, e) : shakeOffset(r, e);
    v[0] = r.from[0] + o.x;
    v[1] = r.from[1] + o.y;
    v[2] = r.from[2] + o.z;
  }
  writeValue(r, v);
}

// Eases the time of the sequence, not the values of its children: with a duration of 4, an ease
// that maps 0.25 to 0.1 puts the playhead at 0.4 when 1 s has passed.
double TweenManager::playheadFor(const Record& r, std::int64_t loop, double position) const {
  const double d = r.duration;
  const double raw = r.loopType == LoopType::Yoyo && (loop & 1) ? d - position : position;
  if (r.ease == Ease::Linear || d <= 0) return raw;
  return d * static_cast<double>(ease(r.ease, static_cast<float>(raw / d), r.amplitude, r.period));
}

// Going from loop 0 to loop 5, it plays loop 0 to its end, loops 1 to 4 whole, then begins loop 5
// and moves to the position, so callbacks in between still fire.
void TweenManager::advanceSequence(Record& r, std::int64_t loop, double position) {
  if (loop == r.loop) {
    movePlayhead(r, playheadFor(r, loop, position));
    return;
  }
  if (loop < r.loop) {
    // Only an enclosing sequence rewinding takes a sequence back across its loops.
    r.loop = loop;
    movePlayhead(r, playheadFor(r, loop, position));
    return;
  }
  movePlayhead(r, playheadFor(r, r.loop, r.duration));  // the end of the loop it was in
  // Limits the work after a long frame: only the last kMaxLoopsPerUpdate loops before the target
  // are played, and earlier ones are skipped.
  std::int64_t next = std::max(r.loop + 1, loop - kMaxLoopsPerUpdate);
  for (; next < loop; ++next) {
    // A callback in the loop just played may have killed the tween, or an enclosing sequence;
    // nothing further may play then.
    if (rootKilled()) return;
    beginLoop(r, next);
    movePlayhead(r, playheadFor(r, next, r.duration));
  }
  if (rootKilled()) return;
  beginLoop(r, loop);
  movePlayhead(r, playheadFor(r, loop, position));
}

void TweenManager::beginLoop(Record& r, std::int64_t loop) {
  if (r.loopType == LoopType::Restart) {
    movePlayhead(r, 0);  // rewinds every step that has played, latest first
    r.atLoopStart = true;
  } else {
    // Yoyo: even loops start at 0 going forwards, odd ones at the end going back.
    r.atLoopStart = (loop & 1) == 0;
  }
  // Every child may complete again in the new loop. In yoyo loops movePlayhead() clears the flag
  // itself while going back.
  for (Step& s : r.steps)
    if (r.loopType == LoopType::Restart) s.finished = false;
  r.loop = loop;
}

// Plays the steps between the old and new playhead. Going forwards it runs callbacks and children
// in time order; going back it only rewinds children. An exception from a step passes up to
// guardedGoto(), which kills the outermost tween.
void TweenManager::movePlayhead(Record& r, double to) {
  const double from = r.playhead;
  const bool inclusive = r.atLoopStart;
  r.atLoopStart = false;
  r.playhead = to;
  std::vector<Step>& steps = r.steps;  // fixed once the sequence has started
  if (to >= from) {
    for (std::size_t i = 0; i < steps.size(); ++i) {
      if (rootKilled()) return;
      Step& s = steps[i];
      if (s.at > to + kEps) break;
      if (s.child == kNone) {
        // The range excludes its start, so a callback at 1.0 fires on the move from 0.5 to 1.0 and
        // not again from 1.0 to 1.5. At a loop start the range includes it, or callbacks at 0
        // would never fire.
        if ((inclusive ? s.at >= from - kEps : s.at > from + kEps) && s.callback) s.callback();
        continue;
      }
      // A finished child behind the playhead is left alone, so it does not overwrite what a later
      // step now does to the same value.
      if (s.finished && s.at + s.length <= from + kEps) continue;
      Record& child = record(s.child);
      // Clamped to the step's length, so a child the playhead leaps over still reaches its end: at
      // 1 with length 2, a playhead of 5 gives it local time 2.
      const bool done = gotoTime(child, std::clamp(to - s.at, 0.0, s.length));
      if (done && !s.finished) {
        s.finished = true;
        // Called in place and kept, unlike the callback in finish(), since the child can complete
        // again in the next loop.
        if (child.onComplete) child.onComplete();
      }
    }
    return;
  }
  // Latest first, so that when several steps change the same value, the earliest one writes last
  // and its start value remains.
  for (std::size_t i = steps.size(); i-- > 0;) {
    Step& s = steps[i];
    if (s.child == kNone || s.at > from + kEps) continue;
    Record& child = record(s.child);
    // A child that never started has written nothing, so there is nothing to undo.
    if (!child.started) continue;
    const double local = std::clamp(to - s.at, 0.0, s.length);
    gotoTime(child, local);
    // Rewound below its end, the child must be able to finish and report completion again on the
    // next way forward.
    if (local < s.length - kEps) s.finished = false;
  }
  // Back at the start, callbacks at time 0 are due again when the playhead next moves forwards.
  if (to <= kEps) r.atLoopStart = true;
}

}  // namespace engine::tween
