/// The animation state machine component: parameters, states playing clips, transitions.
#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator_controller.hpp"
#include "engine/anim/detail/pose.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/ref.hpp"

namespace engine {
template <class T>
class TypeInfo;
}

namespace engine::anim {

/// Plays an `AnimatorController` on its object: clips animate the object and its children (by
/// path from this object), clip events call methods on this object's components.
///
/// When it runs: the animation system evaluates every enabled animator at frame step 9, right
/// after the tweens (so an animated property ends up with the animator's value), and before the
/// late ticks (which see this frame's pose and may still override it). Parameters set in physics
/// ticks, frame ticks or routines therefore take effect in the same frame. Each evaluation
/// advances the states by the frame's scaled time (unscaled with `unscaledTime`) times `speed`,
/// finishes or starts a transition (any-state transitions first, then the current state's, in
/// file order; the first whose conditions hold is taken and consumes its triggers), writes the
/// pose, then calls the clip events that were passed.
///
/// Parameters are addressed by `hash(name)`. Setting or reading a parameter the controller does
/// not have (or has with another kind) logs nothing and changes nothing; reads give false or 0.
/// An animator keeps its state and parameters when it is disabled and enabled again.
class Animator final : public Component {
 public:
  Ref<AnimatorController> controller;  ///< "controller": an asset path
  float speed = 1;                     ///< "speed": multiplies every state's speed
  bool unscaledTime = false;           ///< "unscaledTime": plays on during freezes

  /// The stable 32-bit key of a parameter or state name: FNV-1a over its UTF-8 bytes, as a signed
  /// integer. The same on every run and platform, so keys may be computed once and kept.
  static constexpr std::int32_t hash(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (char c : name) {
      h ^= static_cast<unsigned char>(c);
      h *= 16777619u;
    }
    return std::bit_cast<std::int32_t>(h);
  }

  /// Switches controllers; parameters start at the new controller's defaults, in its default
  /// state.
  void setController(AnimatorController* controller);

  bool hasParameter(std::int32_t key) const;
  void setBool(std::int32_t key, bool value);
  void setBool(std::string_view name, bool value) { setBool(hash(name), value); }
  bool getBool(std::int32_t key) const;
  bool getBool(std::string_view name) const { return getBool(hash(name)); }
  void setFloat(std::int32_t key, float value);
  void setFloat(std::string_view name, float value) { setFloat(hash(name), value); }
  float getFloat(std::int32_t key) const;
  float getFloat(std::string_view name) const { return getFloat(hash(name)); }
  void setInteger(std::int32_t key, int value);
  void setInteger(std::string_view name, int value) { setInteger(hash(name), value); }
  int getInteger(std::int32_t key) const;
  int getInteger(std::string_view name) const { return getInteger(hash(name)); }
  /// Sets a trigger; it stays set until a transition consumes it or `resetTrigger`.
  void setTrigger(std::int32_t key);
  void setTrigger(std::string_view name) { setTrigger(hash(name)); }
  void resetTrigger(std::int32_t key);
  void resetTrigger(std::string_view name) { resetTrigger(hash(name)); }

  /// The controller's parameters, in file order (none without a controller).
  int parameterCount() const;
  /// Name, key and kind of parameter `index` (0 <= index < parameterCount()), or null.
  const AnimatorParameter* parameter(int index) const;

  /// Switches to `state` at once (no blend), at `normalizedTime` (0: its start); its events from
  /// there on fire with the next evaluation. An unknown state logs an error and changes nothing.
  bool play(std::string_view state) { return play(state, 0); }
  bool play(std::string_view state, float normalizedTime);
  /// Blends from the current state to `state` over `seconds`.
  bool crossFade(std::string_view state, float seconds);

  /// The state playing (during a transition, the one being left); empty without states.
  std::string_view currentStateName() const;
  std::int32_t currentStateHash() const;
  /// Seconds into the current state, and the same in lengths of its clip (1.5: half-way through
  /// the second loop). A state without a clip counts as one second long.
  float currentStateTime() const { return static_cast<float>(time_); }
  float currentStateNormalizedTime() const;
  bool isInTransition() const { return next_ >= 0; }
  /// The state a transition is heading for; empty when none is running.
  std::string_view nextStateName() const;
  /// Raised with the state's name whenever a state starts (play, or a transition beginning).
  Event<const std::string&> stateStarted;

  /// One evaluation by `dt` seconds. The animation system calls it; tests may too.
  void update(float dt);
  /// Binds the clips again (after children were added, renamed or removed).
  void rebind();

  void onEnable() override;
  void onDisable() override;
  static void reflect(TypeInfo<Animator>& t);

 private:
  struct Value {
    float f = 0;
    int i = 0;
    bool b = false;
  };
  const AnimatorController* syncState();
  void bindPose(const AnimatorController* c);
  void bindParameters(const AnimatorController* c) const;
  Value* value(std::int32_t key, ParameterKind kind);
  const Value* value(std::int32_t key, ParameterKind kind) const;
  double stateLength(int state) const;
  double stateSpeed(int state) const;
  bool conditionsHold(const AnimatorTransition& t) const;
  const AnimatorTransition* chooseTransition(double before, double after, bool inclusive) const;
  void startTransition(const AnimatorTransition& t);
  void enter(int state, double time);
  void collect(int state, double from, double to, bool inclusive);
  void applyPose();
  std::string owner() const;

  // Parameters follow the controller even before the first evaluation, hence mutable.
  mutable const AnimatorController* paramsFor_ = nullptr;
  mutable std::uint64_t paramsVersion_ = 0;
  mutable std::vector<Value> values_;
  mutable std::vector<std::pair<std::int32_t, ParameterKind>> keys_;  // what values_ hold

  const AnimatorController* stateFor_ = nullptr;
  std::uint64_t stateVersion_ = 0;
  std::string currentName_, nextName_;

  const AnimatorController* poseFor_ = nullptr;
  std::uint64_t poseVersion_ = 0;
  detail::Pose pose_;
  std::vector<std::vector<int>> maps_;  // per state: curve -> channel
  std::vector<float> a_, b_, from_;
  std::vector<std::uint8_t> animA_, animB_;

  int current_ = -1;
  int next_ = -1;
  double time_ = 0, nextTime_ = 0;
  double blend_ = 0, blendDuration_ = 0;
  bool enteredCurrent_ = false, enteredNext_ = false;
  bool updating_ = false;  // an event method calling update() again is ignored

  struct Pending {
    const ClipEvent* event;
    const AnimationClip* clip;
  };
  std::vector<Pending> pending_, firing_;
  std::vector<const ClipEvent*> scratch_;
  std::vector<std::string> reported_;        // events without a receiver, said once
  std::vector<std::string> reportedCurves_;  // curves without an object, said once
};

}  // namespace engine::anim
