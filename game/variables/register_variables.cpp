// The variable, binding and display types that content files can name: what each reads from a file, the
// methods authored events may call, and the name it is registered under.
#include "engine/assets/reflect.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "game/variables/active_handler.hpp"
#include "game/variables/animation_coroutine.hpp"
#include "game/variables/animation_event_repeater.hpp"
#include "game/variables/animator_parameter_controller.hpp"
#include "game/variables/apply_random_string_to_tmp.hpp"
#include "game/variables/bool_change_event.hpp"
#include "game/variables/bool_reference.hpp"
#include "game/variables/bool_reference_base.hpp"
#include "game/variables/bool_variable.hpp"
#include "game/variables/camera_reference.hpp"
#include "game/variables/camera_variable.hpp"
#include "game/variables/color_reference.hpp"
#include "game/variables/color_variable.hpp"
#include "game/variables/compare_variable_object.hpp"
#include "game/variables/counter_reference_behaviour.hpp"
#include "game/variables/empty_scriptable_object.hpp"
#include "game/variables/empty_scriptable_object_reference.hpp"
#include "game/variables/empty_scriptable_object_variable.hpp"
#include "game/variables/event_object.hpp"
#include "game/variables/event_subscriber.hpp"
#include "game/variables/expose_collision_events.hpp"
#include "game/variables/expose_lifecycle_events.hpp"
#include "game/variables/fill_bar.hpp"
#include "game/variables/float_reference.hpp"
#include "game/variables/float_variable.hpp"
#include "game/variables/image_reference_behaviour.hpp"
#include "game/variables/int_display.hpp"
#include "game/variables/int_input_field_setter.hpp"
#include "game/variables/int_reference.hpp"
#include "game/variables/int_variable.hpp"
#include "game/variables/legacy_animation_controller.hpp"
#include "game/variables/obscured_prefs_int_variable.hpp"
#include "game/variables/player_prefs_bool_variable.hpp"
#include "game/variables/position_bar.hpp"
#include "game/variables/randomize_child_order.hpp"
#include "game/variables/randomize_transform.hpp"
#include "game/variables/sprite_reference.hpp"
#include "game/variables/sprite_variable.hpp"
#include "game/variables/string_display.hpp"
#include "game/variables/string_reference.hpp"
#include "game/variables/string_variable.hpp"
#include "game/variables/text_reference_behaviour.hpp"
#include "game/variables/time_display.hpp"
#include "game/variables/toggle_bool_reference.hpp"
#include "game/variables/transform_reference.hpp"
#include "game/variables/transform_variable.hpp"
#include "game/variables/transform_variable_setter.hpp"
#include "game/variables/utility_object.hpp"
#include "game/variables/variable_change_event.hpp"
#include "game/variables/vector3_reference.hpp"
#include "game/variables/vector3_variable.hpp"
#include "game/variables/x_out_of_y_display.hpp"

using engine::anim::Animator;
using engine::anim::ParameterKind;
namespace cv = common::variables;

namespace common::variables {

void ActiveHandler::reflect(engine::TypeInfo<ActiveHandler>& t) {
    t.base<ReferenceBehaviour<bool, BoolVariable, BoolReference>>()
        .field("_target", &ActiveHandler::_target)
        .field("_showAnimation", &ActiveHandler::_showAnimation)
        .field("_hideAnimation", &ActiveHandler::_hideAnimation);
  }

void AnimationCoroutine::reflect(engine::TypeInfo<AnimationCoroutine>& t) {
  t.field("_type", &AnimationCoroutine::_type)
      .field("_animation", &AnimationCoroutine::_animation)
      .field("_animationName", &AnimationCoroutine::_animationName)
      .field("_animator", &AnimationCoroutine::_animator)
      .field("_animatorBool", &AnimationCoroutine::_animatorBool)
      .field("_animatorBoolValue", &AnimationCoroutine::_animatorBoolValue)
      .field("_animatorTrigger", &AnimationCoroutine::_animatorTrigger)
      .field("_animatorFinishedEventName", &AnimationCoroutine::_animatorFinishedEventName)
      .field("_onStart", &AnimationCoroutine::_onStart)
      .field("_onFinish", &AnimationCoroutine::_onFinish);
}

void AnimationEventRepeater::reflect(engine::TypeInfo<AnimationEventRepeater>& t) {
    t.field("onAnimationEvent", &AnimationEventRepeater::onAnimationEvent)
        .method<std::string>("RepeatAnimationEvent", &AnimationEventRepeater::RepeatAnimationEvent);
  }

void AnimatorParameterController::Parameter::reflect(engine::TypeInfo<Parameter>& t) {
  t.field("_parameterName", &Parameter::_parameterName)
      .field("_boolValue", &Parameter::_boolValue)
      .field("_floatValue", &Parameter::_floatValue)
      .field("_intValue", &Parameter::_intValue)
      .field("_type", &Parameter::_type);
}

void AnimatorParameterController::reflect(engine::TypeInfo<AnimatorParameterController>& t) {
    t.field("_animator", &AnimatorParameterController::_animator)
        .field("_parameters", &AnimatorParameterController::_parameters);
  }

void ApplyRandomStringToTMP::reflect(engine::TypeInfo<ApplyRandomStringToTMP>& t) {
    t.field("_texts", &ApplyRandomStringToTMP::_texts)
        .field("_strings", &ApplyRandomStringToTMP::_strings)
        .field("_previousIndex", &ApplyRandomStringToTMP::_previousIndex)
        .method("ChangeText", &ApplyRandomStringToTMP::ChangeText);
  }

void BoolChangeEvent::reflect(engine::TypeInfo<BoolChangeEvent>& t) {
    t.field("_variable", &BoolChangeEvent::_variable)
        .field("_onChange", &BoolChangeEvent::_onChange)
        .field("_onValueChangedToTrue", &BoolChangeEvent::_onValueChangedToTrue)
        .field("_onValueChangedToFalse", &BoolChangeEvent::_onValueChangedToFalse);
  }

void DepthSealed::reflect(engine::TypeInfo<DepthSealed>& t) { t.base<BoolReferenceBase>(); }

void DepthTwo::reflect(engine::TypeInfo<DepthTwo>& t) { t.base<BoolReferenceLevel<DepthSealed>>(); }

void DepthOne::reflect(engine::TypeInfo<DepthOne>& t) { t.base<BoolReferenceLevel<DepthTwo>>(); }

void BoolReference::reflect(engine::TypeInfo<BoolReference>& t) {
    t.base<BoolReferenceLevel<DepthOne>>();
  }

void BoolReferenceBase::reflect(engine::TypeInfo<BoolReferenceBase>& t) {
  t.base<Reference<bool, BoolVariable>>()
      .field("_mode", &BoolReferenceBase::_mode)
      .field("_firstOperandVariable", &BoolReferenceBase::_firstOperandVariable)
      .field("_comparator", &BoolReferenceBase::_comparator)
      .field("_secondOperandType", &BoolReferenceBase::_secondOperandType)
      .field("_secondOperandVariable", &BoolReferenceBase::_secondOperandVariable)
      .field("_secondOperandFloat", &BoolReferenceBase::_secondOperandFloat)
      .field("_secondOperandInt", &BoolReferenceBase::_secondOperandInt)
      .field("_secondOperandString", &BoolReferenceBase::_secondOperandString)
      .field("_logicOperator", &BoolReferenceBase::_logicOperator);
}

void BoolVariable::reflect(engine::TypeInfo<BoolVariable>& t) { t.base<Variable<bool>>(); }

void CameraReference::reflect(engine::TypeInfo<CameraReference>& t) {
    t.base<Reference<engine::Ref<engine::Camera>, CameraVariable>>();
  }

void CameraVariable::reflect(engine::TypeInfo<CameraVariable>& t) {
    t.base<Variable<engine::Ref<engine::Camera>>>();
  }

void ColorReference::reflect(engine::TypeInfo<ColorReference>& t) {
    t.base<Reference<engine::Color, ColorVariable>>();
  }

void ColorVariable::reflect(engine::TypeInfo<ColorVariable>& t) { t.base<Variable<engine::Color>>(); }

void CompareVariableObject::reflect(engine::TypeInfo<CompareVariableObject>& t) {
    t.base<ReferenceBehaviour<engine::Ref<EmptyScriptableObject>, EmptyScriptableObjectVariable,
                              EmptyScriptableObjectReference>>()
        .field("_compareTo", &CompareVariableObject::_compareTo)
        .field("_onEquals", &CompareVariableObject::_onEquals)
        .field("_onNotEquals", &CompareVariableObject::_onNotEquals);
  }

void CounterReferenceBehaviour::reflect(engine::TypeInfo<CounterReferenceBehaviour>& t) {
    t.base<ReferenceBehaviour<std::int32_t, IntVariable, IntReference>>()
        .field("_text", &CounterReferenceBehaviour::_text)
        .field("_format", &CounterReferenceBehaviour::_format)
        .field("_animationTimeByDifference", &CounterReferenceBehaviour::_animationTimeByDifference)
        .field("_minValue", &CounterReferenceBehaviour::_minValue)
        .field("_currentValue", &CounterReferenceBehaviour::_currentValue);
  }

void EmptyScriptableObjectReference::reflect(engine::TypeInfo<EmptyScriptableObjectReference>& t) {
    t.base<Reference<engine::Ref<EmptyScriptableObject>, EmptyScriptableObjectVariable>>();
  }

void EmptyScriptableObjectVariable::reflect(engine::TypeInfo<EmptyScriptableObjectVariable>& t) {
    t.base<Variable<engine::Ref<EmptyScriptableObject>>>();
  }

void EventObject::reflect(engine::TypeInfo<EventObject>& t) {
    t.method("Invoke", &EventObject::Invoke);
  }

void EventSubscriber::reflect(engine::TypeInfo<EventSubscriber>& t) {
    t.field("_eventObject", &EventSubscriber::_eventObject)
        .field("_response", &EventSubscriber::_response)
        .field("_useCondition", &EventSubscriber::_useCondition)
        .field("_condition", &EventSubscriber::_condition);
  }

void ExposeCollisionEvents::reflect(engine::TypeInfo<ExposeCollisionEvents>& t) {
    t.field("_layerMask", &ExposeCollisionEvents::_layerMask)
        .field("_onCollisionEnter", &ExposeCollisionEvents::_onCollisionEnter)
        .field("_onCollisionExit", &ExposeCollisionEvents::_onCollisionExit);
  }

void ExposeTriggerEvents::reflect(engine::TypeInfo<ExposeTriggerEvents>& t) {
    t.field("_layerMask", &ExposeTriggerEvents::_layerMask)
        .field("_onTriggerEnter", &ExposeTriggerEvents::_onTriggerEnter)
        .field("_onTriggerExit", &ExposeTriggerEvents::_onTriggerExit);
  }

void ExposeLifecycleEvents::reflect(engine::TypeInfo<ExposeLifecycleEvents>& t) {
    t.field("_onAwake", &ExposeLifecycleEvents::_onAwake)
        .field("_onStart", &ExposeLifecycleEvents::_onStart)
        .field("_onDestroy", &ExposeLifecycleEvents::_onDestroy)
        .field("_onEnable", &ExposeLifecycleEvents::_onEnable)
        .field("_onDisable", &ExposeLifecycleEvents::_onDisable);
  }

void FillBar::reflect(engine::TypeInfo<FillBar>& t) {
    t.field("_fillImage", &FillBar::_fillImage)
        .method<float>("SetFill", &FillBar::SetFill)
        .method<float>("SetFillImmediate", &FillBar::SetFillImmediate);
  }

void FloatReference::reflect(engine::TypeInfo<FloatReference>& t) {
    t.base<Reference<float, FloatVariable>>();
  }

void FloatVariable::reflect(engine::TypeInfo<FloatVariable>& t) {
    t.base<Variable<float>>()
        .method<float>("Add", &FloatVariable::Add)
        .method<float>("Subtract", &FloatVariable::Subtract)
        .method<float>("Multiply", &FloatVariable::Multiply)
        .method<float>("Divide", &FloatVariable::Divide)
        .method<FloatVariable*>("Add", &FloatVariable::Add)
        .method<FloatVariable*>("Subtract", &FloatVariable::Subtract)
        .method<FloatVariable*>("Multiply", &FloatVariable::Multiply)
        .method<FloatVariable*>("Divide", &FloatVariable::Divide);
  }

void ImageReferenceBehaviour::reflect(engine::TypeInfo<ImageReferenceBehaviour>& t) {
    t.base<Base>().field("_image", &ImageReferenceBehaviour::_image);
  }

void IntDisplay::reflect(engine::TypeInfo<IntDisplay>& t) { t.base<VariableDisplay<std::int32_t>>(); }

void IntInputFieldSetter::reflect(engine::TypeInfo<IntInputFieldSetter>& t) {
    t.field("_intVariable", &IntInputFieldSetter::_intVariable)
        .field("_inputField", &IntInputFieldSetter::_inputField)
        .field("_minValue", &IntInputFieldSetter::_minValue)
        .field("_maxValue", &IntInputFieldSetter::_maxValue);
  }

void IntReference::reflect(engine::TypeInfo<IntReference>& t) {
    t.base<Reference<std::int32_t, IntVariable>>();
  }

void IntVariable::reflect(engine::TypeInfo<IntVariable>& t) {
    t.base<Variable<std::int32_t>>()
        .method<std::int32_t>("Add", &IntVariable::Add)
        .method<std::int32_t>("Subtract", &IntVariable::Subtract)
        .method<std::int32_t>("Multiply", &IntVariable::Multiply)
        .method<std::int32_t>("Divide", &IntVariable::Divide)
        .method<IntVariable*>("Add", &IntVariable::Add)
        .method<IntVariable*>("Subtract", &IntVariable::Subtract)
        .method<IntVariable*>("Multiply", &IntVariable::Multiply)
        .method<IntVariable*>("Divide", &IntVariable::Divide);
  }

void LegacyAnimationController::reflect(engine::TypeInfo<LegacyAnimationController>& t) {
    t.field("_animation", &LegacyAnimationController::_animation)
        .field("_playOffsetAnimationAutomatically",
               &LegacyAnimationController::_playOffsetAnimationAutomatically)
        .field("_offset", &LegacyAnimationController::_offset)
        .field("_canBePaused", &LegacyAnimationController::_canBePaused)
        .method("PauseAnimation", &LegacyAnimationController::PauseAnimation);
  }

void ObscuredPrefsIntVariable::reflect(engine::TypeInfo<ObscuredPrefsIntVariable>& t) {
    t.base<IntVariable>().method("Reset", &ObscuredPrefsIntVariable::Reset);
  }

void PlayerPrefsBoolVariable::reflect(engine::TypeInfo<PlayerPrefsBoolVariable>& t) {
    t.base<BoolVariable>().method("Reset", &PlayerPrefsBoolVariable::Reset);
  }

void PositionBar::reflect(engine::TypeInfo<PositionBar>& t) {
    t.field("_marker", &PositionBar::_marker)
        .method<float>("SetMarkerPosition", &PositionBar::SetMarkerPosition);
  }

void RandomizeChildOrder::reflect(engine::TypeInfo<RandomizeChildOrder>&) {}

void RandomizeTransform::reflect(engine::TypeInfo<RandomizeTransform>& t) {
    t.field("_minLocalRotation", &RandomizeTransform::_minLocalRotation)
        .field("_maxLocalRotation", &RandomizeTransform::_maxLocalRotation);
  }

void SpriteReference::reflect(engine::TypeInfo<SpriteReference>& t) {
    t.base<Reference<engine::Ref<engine::render::Sprite>, SpriteVariable>>();
  }

void SpriteVariable::reflect(engine::TypeInfo<SpriteVariable>& t) {
    t.base<Variable<engine::Ref<engine::render::Sprite>>>();
  }

void StringDisplay::reflect(engine::TypeInfo<StringDisplay>& t) {
    t.base<VariableDisplay<std::optional<std::string>>>();
  }

void StringReference::reflect(engine::TypeInfo<StringReference>& t) {
    t.base<Reference<std::optional<std::string>, StringVariable>>();
  }

void StringVariable::reflect(engine::TypeInfo<StringVariable>& t) {
    t.base<Variable<std::optional<std::string>>>().method<std::string>(
        "SetValue", &StringVariable::setValueFromEvent);
  }

void IntTextReferenceBehaviour::reflect(engine::TypeInfo<IntTextReferenceBehaviour>& t) {
    t.base<TextReferenceBehaviour<std::int32_t, IntVariable, IntReference>>();
  }

void FloatTextReferenceBehaviour::reflect(engine::TypeInfo<FloatTextReferenceBehaviour>& t) {
    t.base<TextReferenceBehaviour<float, FloatVariable, FloatReference>>();
  }

void StringTextReferenceBehaviour::reflect(engine::TypeInfo<StringTextReferenceBehaviour>& t) {
    t.base<TextReferenceBehaviour<std::optional<std::string>, StringVariable, StringReference>>();
  }

void TimeDisplay::reflect(engine::TypeInfo<TimeDisplay>& t) { t.base<VariableDisplay<float>>(); }

void ToggleBoolReference::reflect(engine::TypeInfo<ToggleBoolReference>& t) {
    t.base<ReferenceBehaviour<bool, BoolVariable, BoolReference>>()
        .field("_toggle", &ToggleBoolReference::_toggle)
        .field("_image", &ToggleBoolReference::_image)
        .field("_isOnSprite", &ToggleBoolReference::_isOnSprite)
        .field("_isOffSprite", &ToggleBoolReference::_isOffSprite);
  }

void TransformReference::reflect(engine::TypeInfo<TransformReference>& t) {
    t.base<Reference<engine::Ref<engine::Transform>, TransformVariable>>();
  }

void TransformVariable::reflect(engine::TypeInfo<TransformVariable>& t) {
    t.base<Variable<engine::Ref<engine::Transform>>>();
  }

void TransformVariableSetter::reflect(engine::TypeInfo<TransformVariableSetter>& t) {
  t.field("_variable", &TransformVariableSetter::_variable);
}

void UtilityObject::reflect(engine::TypeInfo<UtilityObject>& t) {
    t.method<std::string>("OpenURL", &UtilityObject::OpenURL)
        .method<StringVariable*>("OpenUrl", &UtilityObject::OpenUrl)
        .method("DeleteAllPrefs", &UtilityObject::DeleteAllPrefs);
  }

void IntVariableChangeEvent::reflect(engine::TypeInfo<IntVariableChangeEvent>& t) {
    t.base<VariableChangeEvent<std::int32_t>>();
  }

void FloatVariableChangeEvent::reflect(engine::TypeInfo<FloatVariableChangeEvent>& t) {
    t.base<VariableChangeEvent<float>>();
  }

void StringVariableChangeEvent::reflect(engine::TypeInfo<StringVariableChangeEvent>& t) {
    t.base<VariableChangeEvent<std::optional<std::string>>>();
  }

void BoolVariableChangeEvent::reflect(engine::TypeInfo<BoolVariableChangeEvent>& t) {
    t.base<VariableChangeEvent<bool>>();
  }

void ColorVariableChangeEvent::reflect(engine::TypeInfo<ColorVariableChangeEvent>& t) {
    t.base<VariableChangeEvent<engine::Color>>();
  }

void Vector3VariableChangeEvent::reflect(engine::TypeInfo<Vector3VariableChangeEvent>& t) {
    t.base<VariableChangeEvent<engine::Vec3>>();
  }

void TransformVariableChangeEvent::reflect(engine::TypeInfo<TransformVariableChangeEvent>& t) {
    t.base<VariableChangeEvent<engine::Ref<engine::Transform>>>();
  }

void CameraVariableChangeEvent::reflect(engine::TypeInfo<CameraVariableChangeEvent>& t) {
    t.base<VariableChangeEvent<engine::Ref<engine::Camera>>>();
  }

void SpriteVariableChangeEvent::reflect(engine::TypeInfo<SpriteVariableChangeEvent>& t) {
    t.base<VariableChangeEvent<engine::Ref<engine::render::Sprite>>>();
  }

void EmptyScriptableObjectVariableChangeEvent::reflect(engine::TypeInfo<EmptyScriptableObjectVariableChangeEvent>& t) {
    t.base<VariableChangeEvent<engine::Ref<EmptyScriptableObject>>>();
  }

void Vector3Reference::reflect(engine::TypeInfo<Vector3Reference>& t) {
    t.base<Reference<engine::Vec3, Vector3Variable>>();
  }

void Vector3Variable::reflect(engine::TypeInfo<Vector3Variable>& t) { t.base<Variable<engine::Vec3>>(); }

void XOutOfYDisplay::reflect(engine::TypeInfo<XOutOfYDisplay>& t) {
    t.field("_x", &XOutOfYDisplay::_x)
        .field("_y", &XOutOfYDisplay::_y)
        .field("_textfield", &XOutOfYDisplay::_textfield)
        .field("sizePercentOfLastPart", &XOutOfYDisplay::sizePercentOfLastPart);
  }

}  // namespace common::variables

namespace project {

void registerVariableTypes(engine::TypeRegistry& registry) {
  registry.add<cv::AnimationCoroutine>("AnimationCoroutine");
  registry.add<cv::AnimatorParameterController::Parameter>("AnimatorParameterController.Parameter");
  registry.add<cv::ActiveHandler>("ActiveHandler");
  registry.add<cv::AnimatorParameterController>("AnimatorParameterController");
  registry.add<cv::LegacyAnimationController>("LegacyAnimationController");
  registry.add<cv::BoolReference>("BoolReference");
  registry.add<cv::DepthOne>("DepthOne");
  registry.add<cv::DepthTwo>("DepthTwo");
  registry.add<cv::DepthSealed>("DepthSealed");
  registry.add<cv::IntReference>("IntReference");
  registry.add<cv::FloatReference>("FloatReference");
  registry.add<cv::StringReference>("StringReference");
  registry.add<cv::ColorReference>("ColorReference");
  registry.add<cv::Vector3Reference>("Vector3Reference");
  registry.add<cv::TransformReference>("TransformReference");
  registry.add<cv::EmptyScriptableObjectReference>("EmptyScriptableObjectReference");
  registry.add<cv::CameraReference>("CameraReference");
  registry.add<cv::SpriteReference>("SpriteReference");
  registry.add<cv::CameraVariable>("CameraVariable");
  registry.add<cv::SpriteVariable>("SpriteVariable");
  registry.add<cv::EventObject>("EventObject");
  registry.add<cv::UtilityObject>("UtilityObject");
  registry.add<cv::PlayerPrefsBoolVariable>("PlayerPrefsBoolVariable");
  registry.add<cv::ObscuredPrefsIntVariable>("ObscuredPrefsIntVariable");
  registry.add<cv::EventSubscriber>("EventSubscriber");
  registry.add<cv::IntVariableChangeEvent>("IntVariableChangeEvent");
  registry.add<cv::FloatVariableChangeEvent>("FloatVariableChangeEvent");
  registry.add<cv::StringVariableChangeEvent>("StringVariableChangeEvent");
  registry.add<cv::BoolVariableChangeEvent>("BoolVariableChangeEvent");
  registry.add<cv::ColorVariableChangeEvent>("ColorVariableChangeEvent");
  registry.add<cv::Vector3VariableChangeEvent>("Vector3VariableChangeEvent");
  registry.add<cv::TransformVariableChangeEvent>("TransformVariableChangeEvent");
  registry.add<cv::CameraVariableChangeEvent>("CameraVariableChangeEvent");
  registry.add<cv::SpriteVariableChangeEvent>("SpriteVariableChangeEvent");
  registry.add<cv::EmptyScriptableObjectVariableChangeEvent>("EmptyScriptableObjectVariableChangeEvent");
  registry.add<cv::BoolChangeEvent>("BoolChangeEvent");
  registry.add<cv::CompareVariableObject>("CompareVariableObject");
  registry.add<cv::ExposeLifecycleEvents>("ExposeLifecycleEvents");
  registry.add<cv::AnimationEventRepeater>("AnimationEventRepeater");
  registry.add<cv::RandomizeChildOrder>("RandomizeChildOrder");
  registry.add<cv::RandomizeTransform>("RandomizeTransform");
  registry.add<cv::TransformVariableSetter>("TransformVariableSetter");
  registry.add<cv::IntDisplay>("IntDisplay");
  registry.add<cv::StringDisplay>("StringDisplay");
  registry.add<cv::TimeDisplay>("TimeDisplay");
  registry.add<cv::XOutOfYDisplay>("XOutOfYDisplay");
  registry.add<cv::CounterReferenceBehaviour>("CounterReferenceBehaviour");
  registry.add<cv::ImageReferenceBehaviour>("ImageReferenceBehaviour");
  registry.add<cv::FillBar>("FillBar");
  registry.add<cv::PositionBar>("PositionBar");
  registry.add<common::variables::ExposeCollisionEvents>("ExposeCollisionEvents");
  registry.add<common::variables::ExposeTriggerEvents>("ExposeTriggerEvents");
  registry.add<common::variables::BoolVariable>("BoolVariable");
  registry.add<common::variables::IntVariable>("IntVariable");
  registry.add<common::variables::FloatVariable>("FloatVariable");
  registry.add<common::variables::StringVariable>("StringVariable");
  registry.add<common::variables::ColorVariable>("ColorVariable");
  registry.add<common::variables::Vector3Variable>("Vector3Variable");
  registry.add<common::variables::TransformVariable>("TransformVariable");
  registry.add<common::variables::EmptyScriptableObject>("EmptyScriptableObject");
  registry.add<common::variables::EmptyScriptableObjectVariable>("EmptyScriptableObjectVariable");
  registry.add<cv::IntTextReferenceBehaviour>("IntTextReferenceBehaviour");
  registry.add<cv::FloatTextReferenceBehaviour>("FloatTextReferenceBehaviour");
  registry.add<cv::StringTextReferenceBehaviour>("StringTextReferenceBehaviour");
  registry.add<cv::ToggleBoolReference>("ToggleBoolReference");
  registry.add<cv::ApplyRandomStringToTMP>("ApplyRandomStringToTMP");
  registry.add<cv::IntInputFieldSetter>("IntInputFieldSetter");
}

}  // namespace project
