/// Drives an animator's parameters from references.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/animator.hpp"
#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/ref.hpp"
#include "game/variables/bool_reference.hpp"
#include "game/variables/float_reference.hpp"
#include "game/variables/int_reference.hpp"

namespace common::variables {

/// While enabled, each entry of `_parameters` sets the animator parameter `_parameterName` from
/// the reference its `_type` picks (bool, float or int) whenever that reference changes, and
/// enabling sets every parameter from its reference at once. While disabled no change reaches the
/// animator. An animator that is missing, or whose controller lacks a parameter of the right kind,
/// is an authoring error: one error line, and that parameter is left alone.
class AnimatorParameterController : public engine::Component {
 public:
  enum class ParameterType : std::int32_t { Bool = 0, Float = 1, Int = 2 };

  class Parameter {
   public:
    Parameter() = default;
    // Set up in code (content files set the fields).
    Parameter(std::string name, BoolReference value);
    Parameter(std::string name, FloatReference value);
    Parameter(std::string name, IntReference value);

    BoolReference& boolValue() { return _boolValue; }
    FloatReference& floatValue() { return _floatValue; }
    IntReference& intValue() { return _intValue; }

    static void reflect(engine::TypeInfo<Parameter>& t);

   private:
    friend class AnimatorParameterController;

    void Subscribe(engine::anim::Animator* animator);
    void Unsubscribe();
    void OnBoolChanged(bool oldValue, bool newValue);
    void OnFloatChanged(float oldValue, float newValue);
    void OnIntChanged(std::int32_t oldValue, std::int32_t newValue);

    std::string _parameterName;
    BoolReference _boolValue;
    FloatReference _floatValue;
    IntReference _intValue;
    ParameterType _type = ParameterType::Bool;
    engine::Ref<engine::anim::Animator> _animator;  // the state machine it drives, set on enable

    std::int32_t hash_ = 0;
    engine::EventToken boolToken_, floatToken_, intToken_;
    bool reported_ = false;
  };

  void onEnable() override;
  void onDisable() override;

  void setAnimator(engine::anim::Animator* animator) { _animator = animator; }
  std::vector<Parameter>& parameters() { return _parameters; }

  static void reflect(engine::TypeInfo<AnimatorParameterController>& t);

 protected:
  engine::Ref<engine::anim::Animator> _animator;
  std::vector<Parameter> _parameters;

 private:
  void check(Parameter& parameter, const engine::anim::Animator& animator);

  bool reportedAnimator_ = false;
};

}  // namespace common::variables

ENGINE_ENUM_NAMES(common::variables::AnimatorParameterController::ParameterType,
                  {"Bool", common::variables::AnimatorParameterController::ParameterType::Bool},
                  {"Float", common::variables::AnimatorParameterController::ParameterType::Float},
                  {"Int", common::variables::AnimatorParameterController::ParameterType::Int});
