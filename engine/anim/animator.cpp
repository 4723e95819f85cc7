// Sections:
//   Parameters: bindParameters(), value(), the bool, float, integer and trigger accessors
//   States: syncState(), play(), crossFade(), chooseTransition(), startTransition()
//   Evaluation: bindPose(), applyPose(), update()
//   Lifecycle: onEnable(), onDisable()

#include "engine/anim/animator.hpp"

#include <algorithm>
#include <cmath>

#include "engine/anim/animation_system.hpp"
#include "engine/assets/reflect.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"

namespace engine::anim {
namespace {
// Normalized times within this of an exit point count as reaching it (frame times are floats).
constexpr double kEps = 1e-5;

// Whether an exit point was passed going from normalized time n0 to n1. Points below 1 come
// back every loop.
bool exitPassed(double exit, double n0, double n1, bool inclusive) {
  // An exit of 1 or more is a single point, passed once. Below 1, only the latest repeat at or
  // before n1 needs testing: exit 0.9 going from 1.8 to 1.95 gives k = 1 and point 1.9, which lies
  // inside the window. A negative k means that even the first pass is still ahead.
  double point = exit;
  if (exit < 1) {
    const double k = std::floor(n1 - exit + kEps);
    if (k < 0) return false;
    point = exit + k;
  }
  return (inclusive ? point >= n0 - kEps : point > n0 + kEps) && point <= n1 + kEps;
}
}  // namespace

std::string Animator::owner() const {
  return "Animator on \"" + sceneObject().name() + "\"";
}

void Animator::setController(AnimatorController* c) {
  // Only the reference changes here. bindParameters() and syncState() notice the new pointer when
  // they next run, so setting the same controller again resets nothing.
  controller = c;
}

// --- Parameters ----------------------------------------------------------------------------

void Animator::bindParameters(const AnimatorController* c) const {
  // Cheap when nothing changed, so every accessor can call it. A different controller or a new
  // content version rebuilds both lists.
  const std::uint64_t version = AnimationClip::contentVersion();
  if (c == paramsFor_ && version == paramsVersion_) return;
  std::vector<Value> values;
  std::vector<std::pair<std::int32_t, ParameterKind>> keys;
  if (c) {
    for (const AnimatorParameter& p : c->parameters()) {
      // A trigger starts unset whatever its defaultBool says; only a Bool takes that default.
      Value v{p.defaultFloat, p.defaultInt, p.kind == ParameterKind::Bool && p.defaultBool};
      // The same controller read again keeps what was set, name by name.
      if (c == paramsFor_)
        for (std::size_t i = 0; i < keys_.size(); ++i)
          if (keys_[i].first == p.hash && keys_[i].second == p.kind) v = values_[i];
      values.push_back(v);
      keys.emplace_back(p.hash, p.kind);
    }
  }
  // values_ and keys_ are replaced together and stay in the controller's parameter order, so an
  // index from findParameter() or from a condition fits both.
  values_ = std::move(values);
  keys_ = std::move(keys);
  // Updated only after the loop, which compares c with the previous controller to decide whether
  // old values carry over.
  paramsFor_ = c;
  paramsVersion_ = version;
}

const Animator::Value* Animator::value(std::int32_t key, ParameterKind kind) const {
  const AnimatorController* c = controller.get();
  // Binding comes before the null check so that losing the controller also drops the old values,
  // and before the lookup so that the index found below fits keys_.
  bindParameters(c);
  if (!c) return nullptr;
  const int i = c->findParameter(key);
  if (i < 0) return nullptr;
  const ParameterKind actual = keys_[static_cast<std::size_t>(i)].second;
  // A trigger may be set and cleared as a bool, as in other engines.
  const bool fits =
      actual == kind || (kind == ParameterKind::Bool && actual == ParameterKind::Trigger);
  return fits ? &values_[static_cast<std::size_t>(i)] : nullptr;
}

Animator::Value* Animator::value(std::int32_t key, ParameterKind kind) {
  // Shares the const lookup. Casting the const away is allowed because values_ is mutable.
  return const_cast<Value*>(static_cast<const Animator*>(this)->value(key, kind));
}

bool Animator::hasParameter(std::int32_t key) const {
  const AnimatorController* c = controller.get();
  return c && c->findParameter(key) >= 0;
}

void Animator::setBool(std::int32_t key, bool v) {
  if (Value* p = value(key, ParameterKind::Bool)) p->b = v;
}
bool Animator::getBool(std::int32_t key) const {
  const Value* p = value(key, ParameterKind::Bool);
  return p && p->b;
}
void Animator::setFloat(std::int32_t key, float v) {
  if (Value* p = value(key, ParameterKind::Float)) p->f = v;
}
float Animator::getFloat(std::int32_t key) const {
  const Value* p = value(key, ParameterKind::Float);
  return p ? p->f : 0.f;
}
void Animator::setInteger(std::int32_t key, int v) {
  if (Value* p = value(key, ParameterKind::Int)) p->i = v;
}
int Animator::getInteger(std::int32_t key) const {
  const Value* p = value(key, ParameterKind::Int);
  return p ? p->i : 0;
}
void Animator::setTrigger(std::int32_t key) {
  // Asks for the Trigger kind exactly, so a Bool parameter is left alone here, although setBool()
  // does accept a trigger.
  if (Value* p = value(key, ParameterKind::Trigger)) p->b = true;
}
void Animator::resetTrigger(std::int32_t key) {
  if (Value* p = value(key, ParameterKind::Trigger)) p->b = false;
}

int Animator::parameterCount() const {
  const AnimatorController* c = controller.get();
  return c ? static_cast<int>(c->parameters().size()) : 0;
}

const AnimatorParameter* Animator::parameter(int index) const {
  const AnimatorController* c = controller.get();
  if (!c || index < 0 || index >= static_cast<int>(c->parameters().size())) return nullptr;
  return &c->parameters()[static_cast<std::size_t>(index)];
}

// --- States --------------------------------------------------------------------------------

const AnimatorController* Animator::syncState() {
  // Brings parameters and state indexes in line with the controller; play(), crossFade() and
  // update() call it before they use either.
  const AnimatorController* c = controller.get();
  bindParameters(c);
  const std::uint64_t version = AnimationClip::contentVersion();
  if (c != stateFor_ || version != stateVersion_) {
    if (c && c == stateFor_) {
      // The same controller read again (or some other animation asset loaded): find our states
      // by name, since their places may have moved.
      current_ = c->findState(currentName_);
      // A blend whose target name is gone is dropped, and the current state carries on alone.
      next_ = next_ >= 0 ? c->findState(nextName_) : -1;
    } else {
      current_ = next_ = -1;
    }
    // Must be set before enter() below, which reads the state's name through stateFor_.
    stateFor_ = c;
    stateVersion_ = version;
  }
  // Covers the first use, a switched controller and a current state whose name has disappeared.
  if (c && current_ < 0 && c->defaultState() >= 0) enter(c->defaultState(), 0);
  return c;
}

double Animator::stateLength(int state) const {
  const AnimationClip* clip = stateFor_->states()[static_cast<std::size_t>(state)].clip.get();
  const double length = clip ? clip->length() : 0;
  // Normalized times divide by this, so an empty or nearly empty clip counts as one second instead
  // of zero.
  return length > kEps ? length : 1.0;
}

double Animator::stateSpeed(int state) const {
  const AnimatorState& s = stateFor_->states()[static_cast<std::size_t>(state)];
  double v = s.speed;
  if (s.speedParameter >= 0 && static_cast<std::size_t>(s.speedParameter) < values_.size())
    v *= values_[static_cast<std::size_t>(s.speedParameter)].f;
  // Negative, infinite and NaN speeds become 0, so a state can stand still but not run backwards.
  // A speed of 2 with a parameter at 0.5 gives 1.
  return std::isfinite(v) && v > 0 ? v : 0.0;
}

void Animator::enter(int state, double time) {
  current_ = state;
  time_ = std::max(0.0, time);
  // Makes the next event window include its starting point; otherwise an event exactly at the
  // entry time would be missed.
  enteredCurrent_ = true;
  currentName_ = stateFor_->states()[static_cast<std::size_t>(state)].name;
  stateStarted.invoke(currentName_);
}

bool Animator::play(std::string_view state, float normalizedTime) {
  const AnimatorController* c = syncState();
  const int s = c ? c->findState(state) : -1;
  if (s < 0) {
    Log::error(owner() + ": no state named \"" + std::string(state) + "\" to play" +
               (c ? std::string() : " (it has no controller)"));
    return false;
  }
  // An immediate switch abandons any running blend, so that update() does not later hand over to
  // its target.
  next_ = -1;
  nextName_.clear();
  const double at = std::isfinite(normalizedTime) ? normalizedTime : 0.0;
  // The normalized time is turned into seconds: 0.5 in a clip of 2 s enters at 1 s. NaN and
  // infinity count as 0.
  enter(s, at * stateLength(s));
  return true;
}

bool Animator::crossFade(std::string_view state, float seconds) {
  // Written as a negation so that NaN also takes the immediate path.
  if (!(seconds > 0)) return play(state);
  const AnimatorController* c = syncState();
  const int s = c ? c->findState(state) : -1;
  if (s < 0) {
    Log::error(owner() + ": no state named \"" + std::string(state) + "\" to blend to");
    return false;
  }
  // A temporary transition without conditions, so it consumes no triggers. It may live on the
  // stack because startTransition() copies what it needs.
  AnimatorTransition t;
  t.to = s;
  t.duration = seconds;
  startTransition(t);
  return true;
}

std::string_view Animator::currentStateName() const {
  // After a controller switch the stored name is out of date until the next syncState(), so the
  // default state that would then be entered is reported instead. The view may point at
  // currentName_ and should not be kept across a state change.
  if (stateFor_ == controller.get() && current_ >= 0) return currentName_;
  const AnimatorController* c = controller.get();
  if (!c || c->defaultState() < 0) return {};
  return c->states()[static_cast<std::size_t>(c->defaultState())].name;
}

std::int32_t Animator::currentStateHash() const {
  return hash(currentStateName());
}

float Animator::currentStateNormalizedTime() const {
  if (stateFor_ != controller.get() || current_ < 0) return 0;
  return static_cast<float>(time_ / stateLength(current_));
}

std::string_view Animator::nextStateName() const {
  return next_ >= 0 && stateFor_ == controller.get() ? std::string_view(nextName_)
                                                     : std::string_view();
}

bool Animator::conditionsHold(const AnimatorTransition& t) const {
  // All conditions must hold, so a transition without conditions is ready at once. A set trigger
  // reads as a true bool.
  for (const AnimatorCondition& c : t.conditions) {
    const Value& v = values_[static_cast<std::size_t>(c.parameter)];
    bool holds = false;
    switch (c.mode) {
      case ConditionMode::True:
        holds = v.b;
        break;
      case ConditionMode::False:
        holds = !v.b;
        break;
      case ConditionMode::Greater:
        holds = keys_[static_cast<std::size_t>(c.parameter)].second == ParameterKind::Int
                    ? static_cast<float>(v.i) > c.threshold
                    : v.f > c.threshold;
        break;
      case ConditionMode::Less:
        holds = keys_[static_cast<std::size_t>(c.parameter)].second == ParameterKind::Int
                    ? static_cast<float>(v.i) < c.threshold
                    : v.f < c.threshold;
        break;
      case ConditionMode::Equals:
        holds = static_cast<float>(v.i) == c.threshold;
        break;
      case ConditionMode::NotEqual:
        holds = static_cast<float>(v.i) != c.threshold;
        break;
    }
    if (!holds) return false;
  }
  return true;
}

const AnimatorTransition* Animator::chooseTransition(double n0, double n1, bool inclusive) const {
  const auto ready = [&](const AnimatorTransition& t) {
    // The exit time is a moment, not a threshold: if the conditions fail in the frame that passes
    // it, the transition waits for the next pass.
    if (t.hasExitTime && !exitPassed(t.exitTime, n0, n1, inclusive)) return false;
    return conditionsHold(t);
  };
  for (const AnimatorTransition& t : stateFor_->anyStateTransitions()) {
    // Without this skip, an any-state transition whose conditions stay true would restart its own
    // state every frame.
    if (t.to == current_ && !t.canTransitionToSelf) continue;
    if (ready(t)) return &t;
  }
  for (int index : stateFor_->states()[static_cast<std::size_t>(current_)].transitions) {
    const AnimatorTransition& t = stateFor_->transitions()[static_cast<std::size_t>(index)];
    if (ready(t)) return &t;
  }
  return nullptr;
}

void Animator::startTransition(const AnimatorTransition& t) {
  // Triggers are cleared before the new state is announced, so a stateStarted listener already
  // sees them consumed. Triggers that this transition does not name stay set.
  for (const AnimatorCondition& c : t.conditions)
    if (keys_[static_cast<std::size_t>(c.parameter)].second == ParameterKind::Trigger)
      values_[static_cast<std::size_t>(c.parameter)].b = false;
  if (t.duration <= 0) {
    next_ = -1;
    nextName_.clear();
    enter(t.to, 0);
    // Events at the very start of the new state belong to this frame.
    collect(current_, 0, 0, true);
    // The events at time 0 have just been collected, so the next window must exclude its start or
    // they would fire twice.
    enteredCurrent_ = false;
    return;
  }
  // crossFade() can get here before any evaluation, so the channels must exist before they are
  // read. from_ then records the values on the objects themselves, which need not match what a
  // clip would give.
  bindPose(stateFor_);
  for (std::size_t ch = 0; ch < from_.size(); ++ch) from_[ch] = pose_.read(static_cast<int>(ch));
  next_ = t.to;
  nextTime_ = 0;
  blend_ = 0;
  blendDuration_ = t.duration;
  nextName_ = stateFor_->states()[static_cast<std::size_t>(t.to)].name;
  // Takes the target's events at time 0 now; clearing enteredNext_ keeps the first window in
  // update() from taking them again.
  collect(next_, 0, 0, true);
  enteredNext_ = false;
  stateStarted.invoke(nextName_);
}

void Animator::collect(int state, double from, double to, bool inclusive) {
  const AnimationClip* clip = stateFor_->states()[static_cast<std::size_t>(state)].clip.get();
  if (!clip) return;
  // Events are only queued here. update() calls them after the pose is written, and those queued
  // by a crossFade() between frames wait for that too.
  scratch_.clear();
  detail::collectEvents(*clip, from, to, inclusive, scratch_);
  for (const ClipEvent* e : scratch_) pending_.push_back({e, clip});
}

// --- Evaluation ----------------------------------------------------------------------------

void Animator::bindPose(const AnimatorController* c) {
  const std::uint64_t version = AnimationClip::contentVersion();
  // Binding covers all states at once and is reused until the controller or the content version
  // changes, or rebind() is called.
  if (c == poseFor_ && version == poseVersion_) return;
  poseFor_ = c;
  poseVersion_ = version;
  pose_.clear();
  maps_.clear();
  if (c) {
    const auto& states = c->states();
    for (std::size_t i = 0; i < states.size(); ++i) {
      const AnimationClip* clip = states[i].clip.get();
      std::size_t same = 0;
      while (same < i && states[same].clip.get() != clip) ++same;
      // If states 0 and 2 play the same clip, state 2 copies the map of state 0. maps_ gets one
      // entry per state either way, so state indexes fit it; a state without a clip has an empty
      // map.
      if (same < i)
        maps_.push_back(maps_[same]);  // bound (and reported) once per clip
      else
        maps_.push_back(clip ? pose_.bind(*clip, transform(), owner(), reportedCurves_)
                             : std::vector<int>{});
    }
  }
  // All five buffers are indexed by channel and must match the pose just bound.
  const std::size_t n = pose_.channelCount();
  a_.assign(n, 0);
  b_.assign(n, 0);
  from_.assign(n, 0);
  animA_.assign(n, 0);
  animB_.assign(n, 0);
}

void Animator::rebind() {
  // Nothing is bound here. The next bindPose() rebuilds because this number differs from
  // contentVersion(), so 0 must not be a version in use.
  poseVersion_ = 0;
}

void Animator::applyPose() {
  if (pose_.channelCount() == 0 || current_ < 0) return;
  const auto clipTime = [&](int state, double t) {
    const AnimationClip* clip = stateFor_->states()[static_cast<std::size_t>(state)].clip.get();
    const double length = clip ? clip->length() : 0;
    // Also keeps fmod from dividing by zero.
    if (length <= 0) return 0.f;
    // With a length of 2 s and t at 5 s, a looping clip is sampled at 1 s and any other holds its
    // end at 2 s.
    return static_cast<float>(clip->loop() ? std::fmod(t, length) : std::min(t, length));
  };
  const auto sampleInto = [&](int state, double t, float* values, std::uint8_t* animated) {
    // The flags survive from the previous frame, so they are cleared to leave only the channels
    // this state's clip animates.
    std::fill(animated, animated + pose_.channelCount(), std::uint8_t{0});
    const AnimationClip* clip = stateFor_->states()[static_cast<std::size_t>(state)].clip.get();
    if (clip)
      detail::sample(*clip, maps_[static_cast<std::size_t>(state)], clipTime(state, t), values,
                     animated);
  };
  sampleInto(current_, time_, a_.data(), animA_.data());
  if (next_ >= 0) {
    sampleInto(next_, nextTime_, b_.data(), animB_.data());
    const float w = static_cast<float>(std::clamp(blend_ / blendDuration_, 0.0, 1.0));
    for (std::size_t ch = 0; ch < a_.size(); ++ch) {
      // A channel only one side animates blends with its value from when the blend began.
      const float from = animA_[ch] ? a_[ch] : from_[ch];
      // If only the target animates a channel that stood at 2 and its clip gives 4, a weight of
      // 0.25 writes 2.5.
      const float to = animB_[ch] ? b_[ch] : from_[ch];
      if (!animA_[ch] && !animB_[ch]) continue;
      a_[ch] = from + (to - from) * w;
      // Flags the blended result as animated, since a channel that only the target drives would
      // otherwise be left out of the write below.
      animA_[ch] = 1;
    }
  }
  pose_.write(a_.data(), animA_.data());
}

void Animator::update(float dt) {
  // An event method that calls update() would otherwise swap the lists while firing_ is being
  // walked.
  if (updating_) return;
  const AnimatorController* c = syncState();
  if (!c || current_ < 0) return;
  bindPose(c);
  // A bad or negative dt, or a speed of 0 or less, gives a step of 0. The evaluation still runs,
  // so transitions can start and the pose is written while time stands still.
  const double step = std::isfinite(dt) && dt > 0 && speed > 0 ? double(dt) * speed : 0.0;

  // The old time is kept because events and exit times are both judged over the window from before
  // to time_.
  double before = time_;
  bool inclusive = enteredCurrent_;
  time_ += step * stateSpeed(current_);
  collect(current_, before, time_, inclusive);
  enteredCurrent_ = false;
  if (next_ >= 0) {
    const double nextBefore = nextTime_;
    nextTime_ += step * stateSpeed(next_);
    collect(next_, nextBefore, nextTime_, enteredNext_);
    enteredNext_ = false;
    // The blend advances by the animator's own step; the speeds of the two states do not shorten
    // or stretch it.
    blend_ += step;
    if (blend_ >= blendDuration_ - kEps) {
      // The target takes over with the time it has already played, so its motion continues without
      // a jump. stateStarted is not raised here, because it was raised when the blend began.
      current_ = next_;
      currentName_ = nextName_;
      time_ = nextTime_;
      // The exit check below must cover the window of the state that is now current, not that of
      // the one just left.
      before = nextBefore;
      inclusive = false;
      next_ = -1;
      nextName_.clear();
    }
  }
  // No transition is chosen during a blend, but one may start in the very frame a blend ends. With
  // a length of 0.5, going from 0.4 to 0.5 s is 0.8 to 1.0, which passes an exit time of 0.9.
  if (next_ < 0) {
    const double length = stateLength(current_);
    if (const AnimatorTransition* t = chooseTransition(before / length, time_ / length, inclusive))
      startTransition(*t);
  }
  // Comes after the transition step, so a state entered without a blend shows its first pose in
  // this same frame.
  applyPose();

  // Events last, so that a method they call sees this frame's pose; one that changes the state
  // machine takes effect from the next evaluation.
  firing_.swap(pending_);
  // Events queued by a called method, for example through crossFade(), land in pending_ and wait
  // for the next evaluation instead of growing the list being walked.
  pending_.clear();
  updating_ = true;
  for (const Pending& p : firing_) {
    // Checked before each event, since the previous one may have disabled this animator; the
    // remaining events are then dropped.
    if (!isActiveAndEnabled()) break;
    detail::dispatch(sceneObject(), *p.event, *p.clip, owner(), reported_);
  }
  updating_ = false;
  firing_.clear();
}

// --- Lifecycle -----------------------------------------------------------------------------

void Animator::onEnable() {
  app().subsystem<AnimationSystem>().add(*this);
}

void Animator::onDisable() {
  // Looks the system up without asking for one to be made; if there is none, there is no list to
  // leave. State and parameters are not touched.
  if (auto* system = app().findSubsystem<AnimationSystem>()) system->remove(*this);
}

}  // namespace engine::anim
