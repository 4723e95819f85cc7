/*
 * Copies bool, float and int references into the parameters of an animator. Enabling checks each
 * entry against the animator's parameters, then subscribes it, which also sends its current value.
 * From then on a change travels from the reference's event through a handler to the animator,
 * until disabling unsubscribes. The entry's type decides which of its three references is passed
 * on.
 */
#include "game/bindings/animator_parameter_controller.hpp"

#include <utility>

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"

namespace common::variables {

using engine::anim::Animator;
using engine::anim::ParameterKind;
using ParameterType = AnimatorParameterController::ParameterType;

namespace {

// Kinds must match, with one exception for Bool: a Float entry does not fit an Int parameter.
bool fits(ParameterType type, ParameterKind kind) {
  switch (type) {
    case ParameterType::Bool:
      return kind == ParameterKind::Bool ||
             kind == ParameterKind::Trigger;  // triggers set as bools
    case ParameterType::Float:
      return kind == ParameterKind::Float;
    case ParameterType::Int:
      return kind == ParameterKind::Int;
  }
  // Reached when the type holds a number outside the enumerators; it fits nothing, and the error
  // line calls it "unknown".
  return false;
}

const char* typeName(ParameterType type) {
  switch (type) {
    case ParameterType::Bool:
      return "bool";
    case ParameterType::Float:
      return "float";
    case ParameterType::Int:
      return "int";
  }
  return "unknown";
}

}  // namespace

// Each constructor fills one reference and sets the matching type; the other two references keep
// their defaults.
AnimatorParameterController::Parameter::Parameter(std::string name, BoolReference value)
    : _parameterName(std::move(name)), _boolValue(std::move(value)), _type(ParameterType::Bool) {}

AnimatorParameterController::Parameter::Parameter(std::string name, FloatReference value)
    : _parameterName(std::move(name)), _floatValue(std::move(value)), _type(ParameterType::Float) {}

AnimatorParameterController::Parameter::Parameter(std::string name, IntReference value)
    : _parameterName(std::move(name)), _intValue(std::move(value)), _type(ParameterType::Int) {}

// The listeners capture this, so the entry must not be moved or destroyed between Subscribe and
// Unsubscribe.
void AnimatorParameterController::Parameter::Subscribe(Animator* animator) {
  _animator = animator;
  // Computed at each subscription, so a changed name takes effect at the next enable.
  hash_ = Animator::hash(_parameterName);
  // All three, whatever the type: the handlers filter by `_type`.
  boolToken_ = _boolValue.AddEventValueChanged(
      [this](const bool& o, const bool& n) { OnBoolChanged(o, n); });
  floatToken_ = _floatValue.AddEventValueChanged(
      [this](const float& o, const float& n) { OnFloatChanged(o, n); });
  intToken_ = _intValue.AddEventValueChanged(
      [this](const std::int32_t& o, const std::int32_t& n) { OnIntChanged(o, n); });
  // Sends the current values, after the tokens are stored because the handlers ignore calls
  // without one. Just the handler that matches the type acts. The old values passed are fillers
  // that no handler reads.
  OnBoolChanged(false, _boolValue.Value());
  const float f = _floatValue.Value();
  OnFloatChanged(f, f);
  OnIntChanged(0, _intValue.Value());
}

void AnimatorParameterController::Parameter::Unsubscribe() {
  _boolValue.RemoveEventValueChanged(boolToken_);
  _floatValue.RemoveEventValueChanged(floatToken_);
  _intValue.RemoveEventValueChanged(intToken_);
  // The handlers test these tokens, so clearing them is what silences a call still under way.
  boolToken_ = floatToken_ = intToken_ = {};
}

// Each handler first checks that it is still subscribed: a raise under way still calls
// listeners that an earlier one removed by disabling the component.
void AnimatorParameterController::Parameter::OnBoolChanged(bool /*oldValue*/, bool newValue) {
  if (!boolToken_ || _type != ParameterType::Bool) return;
  if (Animator* animator = _animator.get()) animator->setBool(hash_, newValue);
}

void AnimatorParameterController::Parameter::OnFloatChanged(float /*oldValue*/, float newValue) {
  if (!floatToken_ || _type != ParameterType::Float) return;
  if (Animator* animator = _animator.get()) animator->setFloat(hash_, newValue);
}

void AnimatorParameterController::Parameter::OnIntChanged(std::int32_t /*oldValue*/,
                                                          std::int32_t newValue) {
  if (!intToken_ || _type != ParameterType::Int) return;
  if (Animator* animator = _animator.get()) animator->setInteger(hash_, newValue);
}

void AnimatorParameterController::onEnable() {
  Animator* animator = _animator.get();
  // The flag is not reset on disable, so enabling again without an animator logs nothing more.
  if (!animator && !reportedAnimator_) {
    reportedAnimator_ = true;
    engine::Log::error("AnimatorParameterController on \"" + sceneObject().name() +
                       "\": no animator (_animator) to drive");
  }
  for (Parameter& p : _parameters) {
    if (animator) check(p, *animator);
    // Subscribes without an animator too: the handlers then set nothing, and onDisable can treat
    // all entries alike.
    p.Subscribe(animator);
  }
}

void AnimatorParameterController::onDisable() {
  for (Parameter& p : _parameters) p.Unsubscribe();
}

// Looks for a parameter with the same name hash and a fitting kind. A name present with the wrong
// kind counts as absent: a Float entry "speed" against an Int "speed" logs that there is no float
// parameter "speed".
void AnimatorParameterController::check(Parameter& p, const Animator& animator) {
  // Without a controller yet there is nothing to check against; the animator ignores the sets.
  if (p.reported_ || !animator.controller) return;
  const std::int32_t hash = Animator::hash(p._parameterName);
  for (int i = 0; i < animator.parameterCount(); ++i)
    if (const auto* found = animator.parameter(i);
        found->hash == hash && fits(p._type, found->kind))
      return;
  // Set on failure alone, so an entry that passed is checked again at the next enable, when the
  // animator may have another controller.
  p.reported_ = true;
  engine::Log::error("AnimatorParameterController on \"" + sceneObject().name() +
                     "\": the animator on \"" + animator.sceneObject().name() + "\" has no " +
                     typeName(p._type) + " parameter \"" + p._parameterName + "\"");
}

}  // namespace common::variables
