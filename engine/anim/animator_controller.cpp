// Sections:
//   Reading helpers: readOptional(), readName(), kindName(), modeFits()
//   Building in code: findState(), findParameter(), addParameter(), addState(), addTransition()
//   Loading: onLoad(), schedule(), resolve()
//   Reading the file: readParameters(), readStates(), readTransitions(), readTransition()

#include "engine/anim/animator_controller.hpp"

#include <algorithm>
#include <cmath>

#include "engine/anim/animator.hpp"
#include "engine/assets/reflect.hpp"
#include "engine/core/log.hpp"

ENGINE_ENUM_NAMES(engine::anim::ParameterKind, {"Float", engine::anim::ParameterKind::Float},
                  {"Int", engine::anim::ParameterKind::Int},
                  {"Bool", engine::anim::ParameterKind::Bool},
                  {"Trigger", engine::anim::ParameterKind::Trigger});
ENGINE_ENUM_NAMES(engine::anim::ConditionMode, {"True", engine::anim::ConditionMode::True},
                  {"False", engine::anim::ConditionMode::False},
                  {"Greater", engine::anim::ConditionMode::Greater},
                  {"Less", engine::anim::ConditionMode::Less},
                  {"Equals", engine::anim::ConditionMode::Equals},
                  {"NotEqual", engine::anim::ConditionMode::NotEqual});

namespace engine::anim {
namespace {

// --- Reading helpers -------------------------------------------------------------------------

/// Reads `entry[key]` into `out` when present; false when it was present and bad.
template <class T>
bool readOptional(const Json& entry, const char* key, T& out, ReadContext& ctx) {
  // An absent key counts as success and leaves `out` alone, so the initialisers in the structs act
  // as the file's defaults: a transition without "duration" keeps 0.
  if (!entry.contains(key)) return true;
  auto s = ctx.at(key);
  // The outcome of the read is judged by whether the error count grew, so errors reported earlier
  // in the same load do not make this field fail.
  const std::size_t before = ctx.errorCount();
  FieldCodec<T>::read(out, entry[key], ctx);
  return ctx.errorCount() == before;
}

// Reads a required, non-empty string. On failure it reports one error, leaves `out` as it was and
// returns false; `what` is the noun used in the message.
bool readName(const Json& entry, const char* key, std::string& out, ReadContext& ctx,
              const char* what) {
  auto s = ctx.at(key);
  // `contains` has to be tested first: indexing a const Json with a key it lacks is not allowed.
  // The branch below needs the same test, as a missing key has no value to show in the message.
  if (!entry.contains(key) || !entry[key].is_string() || entry[key].get<std::string>().empty()) {
    if (entry.contains(key))
      ctx.expected(what, entry[key]);
    else
      ctx.error(std::string("expected ") + what + ", got nothing");
    return false;
  }
  out = entry[key].get<std::string>();
  return true;
}

const char* kindName(ParameterKind kind) {
  switch (kind) {
    case ParameterKind::Float:
      return "float";
    case ParameterKind::Int:
      return "int";
    case ParameterKind::Bool:
      return "bool";
    case ParameterKind::Trigger:
      return "trigger";
  }
  // Reached only by a value outside the enum; the switch returns for all four kinds.
  return "?";
}

// Decides which comparisons make sense for a kind. `AnimatorCondition::mode` starts as `True`, so
// a condition that gives no mode passes for a bool or a trigger but would fail for a number.
// `Equals` and `NotEqual` are for ints alone; a float accepts just `Greater` and `Less`.
bool modeFits(ConditionMode mode, ParameterKind kind) {
  switch (kind) {
    case ParameterKind::Bool:
      return mode == ConditionMode::True || mode == ConditionMode::False;
    case ParameterKind::Trigger:
      return mode == ConditionMode::True;
    case ParameterKind::Float:
      return mode == ConditionMode::Greater || mode == ConditionMode::Less;
    case ParameterKind::Int:
      return mode == ConditionMode::Greater || mode == ConditionMode::Less ||
             mode == ConditionMode::Equals || mode == ConditionMode::NotEqual;
  }
  return false;
}
}  // namespace

// --- Building in code ------------------------------------------------------------------------

int AnimatorController::findState(std::string_view name) const {
  // The index found here is what transitions and `defaultState_` store, so states may be appended
  // but not reordered or erased while those indices are in use.
  for (std::size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return static_cast<int>(i);
  return -1;
}

// Compares hashes alone. Two names can share a hash, so code that looks up a name read from a file
// must also compare the name of the parameter it gets back.
int AnimatorController::findParameter(std::int32_t hash) const {
  for (std::size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].hash == hash) return static_cast<int>(i);
  return -1;
}

int AnimatorController::addParameter(std::string name, ParameterKind kind, float defaultValue) {
  const std::int32_t hash = Animator::hash(name);
  if (findParameter(hash) >= 0) {
    Log::error("animator controller \"" + this->name() + "\": the parameter \"" + name +
               "\" exists already (or its hash is taken)");
    return -1;
  }
  AnimatorParameter p;
  p.name = std::move(name);
  // The hash was taken from `name` before the move above emptied it.
  p.hash = hash;
  p.kind = kind;
  p.defaultFloat = defaultValue;
  // One float fills all three typed defaults: 2.7 gives 2.7, 2 (the cast truncates) and true,
  // while 0 gives 0, 0 and false.
  p.defaultInt = static_cast<int>(defaultValue);
  p.defaultBool = defaultValue != 0;
  parameters_.push_back(std::move(p));
  // Raises the content version shared by all animation assets; code holding data derived from them
  // compares it to notice a change, as `ClipPlayer::sync()` does.
  AnimationClip::bumpContentVersion();
  return static_cast<int>(parameters_.size() - 1);
}

int AnimatorController::addState(std::string name, AnimationClip* clip, float speed) {
  if (findState(name) >= 0) {
    Log::error("animator controller \"" + this->name() + "\": the state \"" + name +
               "\" exists already");
    return -1;
  }
  AnimatorState s;
  // Must come before the next line, which moves `name` away.
  s.hash = Animator::hash(name);
  s.name = std::move(name);
  s.clip = clip;
  s.speed = speed;
  states_.push_back(std::move(s));
  // The first state added becomes the default until `setDefaultState()` picks another.
  if (defaultState_ < 0) defaultState_ = 0;
  AnimationClip::bumpContentVersion();
  return static_cast<int>(states_.size() - 1);
}

void AnimatorController::setDefaultState(int state) {
  // An index out of range is ignored without a message and the earlier default stays.
  if (state >= 0 && state < static_cast<int>(states_.size())) defaultState_ = state;
}

// Both ends are indices, so the states have to be added first. A negative `from` is accepted and
// means "from any state"; a negative `to` is an error. A rejected transition changes nothing.
void AnimatorController::addTransition(AnimatorTransition t) {
  const int n = static_cast<int>(states_.size());
  if (t.to < 0 || t.to >= n || t.from >= n) {
    Log::error("animator controller \"" + name() + "\": a transition names a missing state");
    return;
  }
  if (t.from < 0) {
    anyState_.push_back(std::move(t));
  } else {
    // The index is taken before the push below, so it is the slot the transition is about to fill:
    // with three transitions stored, the state records 3.
    states_[static_cast<std::size_t>(t.from)].transitions.push_back(
        static_cast<int>(transitions_.size()));
    transitions_.push_back(std::move(t));
  }
  AnimationClip::bumpContentVersion();
}

// --- Loading ---------------------------------------------------------------------------------

void AnimatorController::onLoad() {
  // Keeps the rule that a controller with states has a default; one without states stays at -1.
  if (defaultState_ < 0 && !states_.empty()) defaultState_ = 0;
  AnimationClip::bumpContentVersion();
}

// Queues a single `resolve()` however many times it is called during a load; `resolve()` lowers
// the flag again so that a later load can queue its own.
void AnimatorController::schedule(ReadContext& ctx) {
  if (scheduled_) return;
  scheduled_ = true;
  // The callback keeps `this` and a reference to `ctx`, so both must still exist when the deferred
  // work runs.
  ctx.defer([this, &ctx] { resolve(ctx); });
}

// Builds the controller from the pending lists in the order of their dependencies: states look up
// parameters, the default looks up states, and transitions look up both. Changing the order would
// make valid names come out as unknown.
void AnimatorController::resolve(ReadContext& ctx) {
  scheduled_ = false;
  // Starting from empty lists keeps a second load from appending to the first, where each repeated
  // name would be reported as a duplicate.
  parameters_.clear();
  states_.clear();
  transitions_.clear();
  anyState_.clear();
  defaultState_ = -1;
  readParameters(ctx);
  readStates(ctx);
  if (defaultJson_.present) {
    auto s = ctx.atPath(defaultJson_.path);
    const Json& j = *defaultJson_.json;
    // An unknown name leaves `defaultState_` at -1 through the assignment in the condition, and a
    // value that is not a string never changes it from -1. Both then fall to the first state
    // below.
    if (!j.is_string())
      ctx.expected("a state name", j);
    else if ((defaultState_ = findState(j.get<std::string>())) < 0)
      ctx.error("no state named \"" + j.get<std::string>() + "\"; the first state is the default");
  }
  if (defaultState_ < 0 && !states_.empty()) defaultState_ = 0;
  readTransitions(transitionsJson_, false, ctx);
  readTransitions(anyJson_, true, ctx);
  // Releases the shared JSON and clears `present`, so a list that the next load does not have is
  // not read again from this one.
  for (Pending* p : {&parametersJson_, &statesJson_, &defaultJson_, &transitionsJson_, &anyJson_})
    *p = Pending{};
}

// --- Reading the file ------------------------------------------------------------------------

void AnimatorController::readParameters(ReadContext& ctx) {
  if (!parametersJson_.present) return;
  auto root = ctx.atPath(parametersJson_.path);
  const Json& list = *parametersJson_.json;
  if (!list.is_array()) {
    ctx.expected("a list of parameters", list);
    return;
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    auto item = ctx.at(i);
    const Json& entry = list[i];
    if (!entry.is_object()) {
      ctx.expected("{\"name\", \"kind\", \"default\"}", entry);
      continue;
    }
    // Nothing is skipped on the strength of this check; the entry is read on whatever it reports.
    checkKeys(entry, {"name", "kind", "default"}, ctx, "a parameter");
    AnimatorParameter p;
    if (!readName(entry, "name", p.name, ctx, "a parameter name")) continue;
    {
      auto s = ctx.at("kind");
      if (!entry.contains("kind")) {
        ctx.error("a parameter needs its kind (Float, Int, Bool or Trigger)");
        continue;
      }
      // The kind is required, so `readOptional()`, which accepts an absent key, does not fit; the
      // error count is compared here instead.
      const std::size_t before = ctx.errorCount();
      FieldCodec<ParameterKind>::read(p.kind, entry["kind"], ctx);
      if (ctx.errorCount() != before) continue;
    }
    p.hash = Animator::hash(p.name);
    bool ok = true;
    // Only the default that matches the kind is read; the other two keep their initial values,
    // unlike in `addParameter()`, which fills all three.
    switch (p.kind) {
      case ParameterKind::Float:
        ok = readOptional(entry, "default", p.defaultFloat, ctx);
        break;
      case ParameterKind::Int:
        ok = readOptional(entry, "default", p.defaultInt, ctx);
        break;
      case ParameterKind::Bool:
        ok = readOptional(entry, "default", p.defaultBool, ctx);
        break;
      case ParameterKind::Trigger:
        // A default on a trigger is reported, but `ok` stays true and the trigger is still added.
        if (entry.contains("default")) {
          auto s = ctx.at("default");
          ctx.error("a trigger has no default (it starts unset)");
        }
        break;
    }
    if (!ok) continue;
    // Lookups go by hash, so a second parameter with the same hash could never be found. The first
    // one listed wins, and comparing names tells a repeated entry from a true collision.
    if (const int other = findParameter(p.hash); other >= 0) {
      auto s = ctx.at("name");
      ctx.error(parameters_[static_cast<std::size_t>(other)].name == p.name
                    ? "the parameter \"" + p.name + "\" is listed twice"
                    : "the parameter \"" + p.name + "\" hashes like \"" +
                          parameters_[static_cast<std::size_t>(other)].name + "\"; rename one");
      continue;
    }
    parameters_.push_back(std::move(p));
  }
}

void AnimatorController::readStates(ReadContext& ctx) {
  if (!statesJson_.present) return;
  auto root = ctx.atPath(statesJson_.path);
  const Json& list = *statesJson_.json;
  if (!list.is_array()) {
    ctx.expected("a list of states", list);
    return;
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    auto item = ctx.at(i);
    const Json& entry = list[i];
    if (!entry.is_object()) {
      ctx.expected("{\"name\", \"clip\", \"speed\"}", entry);
      continue;
    }
    checkKeys(entry, {"name", "clip", "speed", "speedParameter"}, ctx, "a state");
    AnimatorState st;
    if (!readName(entry, "name", st.name, ctx, "a state name")) continue;
    if (findState(st.name) >= 0) {
      auto s = ctx.at("name");
      ctx.error("the state \"" + st.name + "\" is listed twice");
      continue;
    }
    st.hash = Animator::hash(st.name);
    readOptional(entry, "clip", st.clip, ctx);  // a missing clip reads empty
    // A bad speed does not cost the state its place: it is reset to 1, whatever the failed read
    // left behind, and the state is kept.
    if (!readOptional(entry, "speed", st.speed, ctx)) st.speed = 1;
    if (entry.contains("speedParameter")) {
      auto s = ctx.at("speedParameter");
      const Json& j = entry["speedParameter"];
      if (!j.is_string()) {
        ctx.expected("the name of a float parameter", j);
      } else {
        const int p = findParameter(Animator::hash(j.get<std::string>()));
        // The hash finds a candidate and the name confirms it, since an unknown name may hash like
        // an existing parameter. On any failure `speedParameter` stays -1 and the state still
        // loads.
        if (p < 0 || parameters_[static_cast<std::size_t>(p)].name != j.get<std::string>())
          ctx.error("no parameter named \"" + j.get<std::string>() + "\"");
        else if (parameters_[static_cast<std::size_t>(p)].kind != ParameterKind::Float)
          ctx.error("the speed parameter \"" + j.get<std::string>() + "\" is not a float");
        else
          st.speedParameter = p;
      }
    }
    states_.push_back(std::move(st));
  }
}

// Serves both transition lists. A failed entry is dropped whole and the rest go on, so stored
// indices count accepted transitions, not positions in the file: if entry 0 fails, entry 1 is
// stored at index 0.
void AnimatorController::readTransitions(const Pending& pending, bool anyState, ReadContext& ctx) {
  if (!pending.present) return;
  auto root = ctx.atPath(pending.path);
  const Json& list = *pending.json;
  if (!list.is_array()) {
    ctx.expected("a list of transitions", list);
    return;
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    auto item = ctx.at(i);
    AnimatorTransition t;
    if (!readTransition(list[i], anyState, t, ctx)) continue;
    if (anyState) {
      anyState_.push_back(std::move(t));
    } else {
      // `t.from` is a valid index here, because `readTransition()` fails for an ordinary
      // transition whose "from" is not a known state.
      states_[static_cast<std::size_t>(t.from)].transitions.push_back(
          static_cast<int>(transitions_.size()));
      transitions_.push_back(std::move(t));
    }
  }
}

// Fills `t` and returns whether it may be stored. Most failures only clear `ok` and reading goes
// on, so one load reports the separate mistakes in an entry together.
bool AnimatorController::readTransition(const Json& entry, bool anyState, AnimatorTransition& t,
                                        ReadContext& ctx) {
  if (!entry.is_object()) {
    ctx.expected("{\"from\", \"to\", \"conditions\", ...}", entry);
    return false;
  }
  if (anyState)
    checkKeys(entry, {"to", "conditions", "duration", "exitTime", "canTransitionToSelf"}, ctx,
              "an any-state transition");
  else
    checkKeys(entry, {"from", "to", "conditions", "duration", "exitTime"}, ctx, "a transition");
  bool ok = true;
  const auto state = [&](const char* key, int& out) {
    std::string name;
    if (!readName(entry, key, name, ctx, "a state name")) return false;
    out = findState(name);
    if (out >= 0) return true;
    auto s = ctx.at(key);
    ctx.error("no state named \"" + name + "\"; the transition is left out");
    return false;
  };
  // For an any-state transition "from" is not read and `t.from` keeps its -1.
  if (!anyState && !state("from", t.from)) ok = false;
  if (!state("to", t.to)) ok = false;
  if (!readOptional(entry, "duration", t.duration, ctx)) ok = false;
  // Written as a negation so that a NaN, which compares false with everything, is refused too.
  if (!(t.duration >= 0)) {
    auto s = ctx.at("duration");
    ctx.error("a transition lasts 0 seconds or more");
    ok = false;
  }
  // The presence of the key is what turns the exit time on; without it `exitTime` keeps 1 but
  // `hasExitTime` stays false.
  if (entry.contains("exitTime")) {
    t.hasExitTime = true;
    if (!readOptional(entry, "exitTime", t.exitTime, ctx) || !(t.exitTime >= 0)) {
      // A value of the wrong type was already reported by `readOptional()`, so only a negative
      // number needs a message here.
      if (t.exitTime < 0) {
        auto s = ctx.at("exitTime");
        ctx.error("an exit time is 0 or more");
      }
      ok = false;
    }
  }
  if (anyState && !readOptional(entry, "canTransitionToSelf", t.canTransitionToSelf, ctx))
    ok = false;
  if (entry.contains("conditions")) {
    auto s = ctx.at("conditions");
    const Json& list = entry["conditions"];
    if (!list.is_array()) {
      ctx.expected("a list of conditions", list);
      ok = false;
    } else {
      for (std::size_t i = 0; i < list.size(); ++i) {
        auto item = ctx.at(i);
        const Json& c = list[i];
        if (!c.is_object()) {
          ctx.expected("{\"parameter\", \"mode\", \"threshold\"}", c);
          ok = false;
          continue;
        }
        checkKeys(c, {"parameter", "mode", "threshold"}, ctx, "a condition");
        std::string name;
        if (!readName(c, "parameter", name, ctx, "a parameter name")) {
          ok = false;
          continue;
        }
        AnimatorCondition cond;
        cond.parameter = findParameter(Animator::hash(name));
        if (cond.parameter < 0 ||
            parameters_[static_cast<std::size_t>(cond.parameter)].name != name) {
          auto p = ctx.at("parameter");
          ctx.error("no parameter named \"" + name + "\"; the transition is left out");
          ok = false;
          continue;
        }
        const ParameterKind kind = parameters_[static_cast<std::size_t>(cond.parameter)].kind;
        if (c.contains("mode")) {
          if (!readOptional(c, "mode", cond.mode, ctx)) {
            ok = false;
            continue;
          }
        } else if (kind == ParameterKind::Float || kind == ParameterKind::Int) {
          auto p = ctx.at("mode");
          ctx.error(std::string("a condition on the ") + kindName(kind) + " \"" + name +
                    "\" needs a mode (Greater, Less" +
                    (kind == ParameterKind::Int ? ", Equals, NotEqual)" : ")"));
          ok = false;
          continue;
        }
        // Also catches a mode that was given but belongs to another kind, such as `False` on a
        // trigger or `Equals` on a float.
        if (!modeFits(cond.mode, kind)) {
          auto p = ctx.at("mode");
          ctx.error(std::string("this mode does not apply to the ") + kindName(kind) + " \"" +
                    name + "\"");
          ok = false;
          continue;
        }
        if (!readOptional(c, "threshold", cond.threshold, ctx)) {
          ok = false;
          continue;
        }
        t.conditions.push_back(cond);
      }
    }
  }
  // Tested only while `ok` holds, so a transition whose conditions were refused does not get a
  // second, misleading error. An empty "conditions" list counts the same as none.
  if (ok && t.conditions.empty() && !t.hasExitTime) {
    ctx.error("a transition without conditions needs an exit time; it is left out");
    ok = false;
  }
  return ok;
}

}  // namespace engine::anim
