/// An animator controller: parameters, states with clips, and the transitions between them.
#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_clip.hpp"
#include "engine/assets/asset.hpp"
#include "engine/core/ref.hpp"

namespace engine {
template <class T>
class TypeInfo;
class ReadContext;
}  // namespace engine

namespace engine::anim {

enum class ParameterKind : unsigned char { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  std::int32_t hash = 0;  ///< `Animator::hash(name)`
  ParameterKind kind = ParameterKind::Bool;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;
};

/// `True`/`False` for bools, `Greater`/`Less` for floats and ints, `Equals`/`NotEqual` for ints;
/// a trigger's condition is that it is set (`True`).
enum class ConditionMode : unsigned char { True, False, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
  int parameter = 0;  ///< index into the controller's parameters
  ConditionMode mode = ConditionMode::True;
  float threshold = 0;
};

struct AnimatorTransition {
  int from = -1;  ///< state index; -1 for a transition from any state
  int to = 0;
  /// All must hold. A transition without conditions needs an exit time.
  std::vector<AnimatorCondition> conditions;
  /// Seconds over which the two states' poses blend; 0 switches at once.
  float duration = 0;
  /// The transition may only be taken when the state's normalized time passes this point (each
  /// loop, for looping clips below 1).
  bool hasExitTime = false;
  float exitTime = 1;
  /// Any-state transitions only: whether being in `to` already restarts it.
  bool canTransitionToSelf = true;
};

struct AnimatorState {
  std::string name;
  std::int32_t hash = 0;
  Ref<AnimationClip> clip;  ///< may be empty: the state animates nothing
  float speed = 1;
  int speedParameter = -1;       ///< a float parameter multiplying `speed`, or -1
  std::vector<int> transitions;  ///< indices into `transitions()`, in file order
};

/// A content asset (type "AnimatorController"):
///   {"type": "AnimatorController",
///    "parameters": [{"name": "walk", "kind": "Bool", "default": false},
///                   {"name": "slash", "kind": "Trigger"}],
///    "states": [{"name": "idle", "clip": "assets/anim/idle", "speed": 1,
///                "speedParameter": "walkSpd"}],
///    "defaultState": "idle",
///    "transitions": [{"from": "idle", "to": "slash", "duration": 0.05, "exitTime": 0.9,
///                     "conditions": [{"parameter": "slash"},
///                                    {"parameter": "speed", "mode": "Greater", "threshold": 2}]}],
///    "anyStateTransitions": [{"to": "hit", "conditions": [{"parameter": "knockback"}],
///                             "canTransitionToSelf": true}]}
/// An unknown parameter or state name, a condition that does not fit its parameter, or a bad
/// value is reported (file and JSON path) and that entry (the whole transition, for conditions) is
/// left out; the rest loads. Without "defaultState" the first state is the default.
class AnimatorController final : public Asset {
 public:
  const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
  const std::vector<AnimatorState>& states() const { return states_; }
  /// Transitions from a given state, in file order; each state lists its own.
  const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
  /// Transitions from any state, checked before the current state's own.
  const std::vector<AnimatorTransition>& anyStateTransitions() const { return anyState_; }
  /// Index of the default state; -1 without states.
  int defaultState() const { return defaultState_; }

  /// Index of the state or parameter, or -1.
  int findState(std::string_view name) const;
  int findParameter(std::int32_t hash) const;

  // For controllers made in code. Each returns the new entry's index, or -1 (after an error
  // line) when the name is taken.
  int addParameter(std::string name, ParameterKind kind, float defaultValue = 0);
  int addState(std::string name, AnimationClip* clip, float speed = 1);
  void setDefaultState(int state);
  void addTransition(AnimatorTransition transition);

  void onLoad() override;
  static void reflect(TypeInfo<AnimatorController>& t);

 private:
  struct Pending {
    std::shared_ptr<const nlohmann::json> json;  ///< never null while `present`
    std::string path;
    bool present = false;
  };
  void schedule(ReadContext& ctx);
  void resolve(ReadContext& ctx);
  void readParameters(ReadContext& ctx);
  void readStates(ReadContext& ctx);
  void readTransitions(const Pending& list, bool anyState, ReadContext& ctx);
  bool readTransition(const nlohmann::json& entry, bool anyState, AnimatorTransition& out,
                      ReadContext& ctx);

  std::vector<AnimatorParameter> parameters_;
  std::vector<AnimatorState> states_;
  std::vector<AnimatorTransition> transitions_;
  std::vector<AnimatorTransition> anyState_;
  int defaultState_ = -1;

  // The file's lists, read in dependency order once every key is in (keys come sorted).
  Pending parametersJson_, statesJson_, defaultJson_, transitionsJson_, anyJson_;
  bool scheduled_ = false;
};

}  // namespace engine::anim
