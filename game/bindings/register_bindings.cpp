// The binding types that content files can name: what each reads from a file, the
// methods authored events may call, and the name it is registered under.
#include "engine/assets/reflect.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "game/bindings/active_handler.hpp"
#include "game/bindings/animation_coroutine.hpp"
#include "game/bindings/animation_event_repeater.hpp"
#include "game/bindings/animator_parameter_controller.hpp"
#include "game/bindings/apply_random_string_to_tmp.hpp"
#include "game/bindings/bool_change_event.hpp"
#include "game/bindings/compare_variable_object.hpp"
#include "game/bindings/counter_reference_behaviour.hpp"
#include "game/bindings/event_object.hpp"
#include "game/bindings/event_subscriber.hpp"
#include "game/bindings/expose_collision_events.hpp"
#include "game/bindings/expose_lifecycle_events.hpp"
#include "game/bindings/image_reference_behaviour.hpp"
#include "game/bindings/int_input_field_setter.hpp"
#include "game/bindings/legacy_animation_controller.hpp"
#include "game/bindings/text_reference_behaviour.hpp"
#include "game/bindings/toggle_bool_reference.hpp"
#include "game/bindings/transform_variable_setter.hpp"
#include "game/bindings/variable_change_event.hpp"
#include "game/displays/fill_bar.hpp"
#include "game/displays/int_display.hpp"
#include "game/displays/position_bar.hpp"
#include "game/displays/string_display.hpp"
#include "game/displays/time_display.hpp"
#include "game/displays/x_out_of_y_display.hpp"
#include "game/persistence/obscured_prefs_int_variable.hpp"
#include "game/persistence/player_prefs_bool_variable.hpp"
#include "game/utility/randomize_child_order.hpp"
#include "game/utility/randomize_transform.hpp"
#include "game/utility/utility_object.hpp"
#include "game/variables/bool_reference.hpp"
#include "game/variables/bool_reference_base.hpp"
#include "game/variables/bool_variable.hpp"
#include "game/variables/camera_reference.hpp"
#include "game/variables/camera_variable.hpp"
#include "game/variables/color_reference.hpp"
#include "game/variables/color_variable.hpp"
#include "game/variables/empty_scriptable_object.hpp"
#include "game/variables/empty_scriptable_object_reference.hpp"
#include "game/variables/empty_scriptable_object_variable.hpp"
#include "game/variables/float_reference.hpp"
#include "game/variables/float_variable.hpp"
#include "game/variables/int_reference.hpp"
#include "game/variables/int_variable.hpp"
#include "game/variables/sprite_reference.hpp"
#include "game/variables/sprite_variable.hpp"
#include "game/variables/string_reference.hpp"
#include "game/variables/string_variable.hpp"
#include "game/variables/transform_reference.hpp"
#include "game/variables/transform_variable.hpp"
#include "game/variables/vector3_reference.hpp"
#include "game/variables/vector3_variable.hpp"

using engine::anim::Animator;
using engine::anim::ParameterKind;

namespace cv = common::variables;

namespace common::variables {

// The string is the key a content file uses, and the member pointer says where the value lands. A
// member can therefore be renamed freely while its string stays, but a changed string no longer
// matches files already written. `_reference` and `_updateOnEnable` are not repeated here, because
// ReferenceBehaviour::reflect lists them and the base entry stands for them.
void ActiveHandler::reflect(engine::TypeInfo<ActiveHandler>& t) {
  t.base<ReferenceBehaviour<bool, BoolVariable, BoolReference>>()
      .field("_target", &ActiveHandler::_target)
      .field("_showAnimation", &ActiveHandler::_showAnimation)
      .field("_hideAnimation", &ActiveHandler::_hideAnimation);
}

// There is no base entry, so these ten keys are the whole authored form. The `_animation` and
// `_animator` groups are both listed whatever `_type` holds; nothing here ties a group to a type,
// so a file may fill both.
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

// `RepeatAnimationEvent` is bound with one std::string argument, so an authored call can hand it a
// text. The key `onAnimationEvent` has no leading underscore, unlike the other field keys here,
// and must be written that way in a file.
void AnimationEventRepeater::reflect(engine::TypeInfo<AnimationEventRepeater>& t) {
  t.field("onAnimationEvent", &AnimationEventRepeater::onAnimationEvent)
      .method<std::string>("RepeatAnimationEvent", &AnimationEventRepeater::RepeatAnimationEvent);
}

// The nested type has a list of its own because the controller's list names only `_parameters`,
// not the members of a Parameter. The bool, float and int values are all listed beside `_type`,
// with no choice made between them here.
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

// `_previousIndex` is listed next to the texts and strings, so a file can preset it too.
// `ChangeText` is the one method offered to authored events.
void ApplyRandomStringToTMP::reflect(engine::TypeInfo<ApplyRandomStringToTMP>& t) {
  t.field("_texts", &ApplyRandomStringToTMP::_texts)
      .field("_strings", &ApplyRandomStringToTMP::_strings)
      .field("_previousIndex", &ApplyRandomStringToTMP::_previousIndex)
      .method("ChangeText", &ApplyRandomStringToTMP::ChangeText);
}

// This type names no VariableChangeEvent base, unlike BoolVariableChangeEvent below, so
// `_variable` and `_onChange` are listed by hand, next to separate events for true and false.
void BoolChangeEvent::reflect(engine::TypeInfo<BoolChangeEvent>& t) {
  t.field("_variable", &BoolChangeEvent::_variable)
      .field("_onChange", &BoolChangeEvent::_onChange)
      .field("_onValueChangedToTrue", &BoolChangeEvent::_onValueChangedToTrue)
      .field("_onValueChangedToFalse", &BoolChangeEvent::_onValueChangedToFalse);
}

// The three base arguments must name the very ReferenceBehaviour the class derives from; another
// combination is a different, unrelated type with its own `_reference`.
void CompareVariableObject::reflect(engine::TypeInfo<CompareVariableObject>& t) {
  t.base<ReferenceBehaviour<engine::Ref<EmptyScriptableObject>, EmptyScriptableObjectVariable,
                            EmptyScriptableObjectReference>>()
      .field("_compareTo", &CompareVariableObject::_compareTo)
      .field("_onEquals", &CompareVariableObject::_onEquals)
      .field("_onNotEquals", &CompareVariableObject::_onNotEquals);
}

// `_currentValue` is listed along with the settings, so a file may carry a value for it as well.
void CounterReferenceBehaviour::reflect(engine::TypeInfo<CounterReferenceBehaviour>& t) {
  t.base<ReferenceBehaviour<std::int32_t, IntVariable, IntReference>>()
      .field("_text", &CounterReferenceBehaviour::_text)
      .field("_format", &CounterReferenceBehaviour::_format)
      .field("_animationTimeByDifference", &CounterReferenceBehaviour::_animationTimeByDifference)
      .field("_minValue", &CounterReferenceBehaviour::_minValue)
      .field("_currentValue", &CounterReferenceBehaviour::_currentValue);
}

// With no field entries, all that content gets from this type is `Invoke`, which an authored event
// can call by name.
void EventObject::reflect(engine::TypeInfo<EventObject>& t) {
  t.method("Invoke", &EventObject::Invoke);
}

// `_useCondition` and `_condition` are independent keys: a file may set one without the other.
void EventSubscriber::reflect(engine::TypeInfo<EventSubscriber>& t) {
  t.field("_eventObject", &EventSubscriber::_eventObject)
      .field("_response", &EventSubscriber::_response)
      .field("_useCondition", &EventSubscriber::_useCondition)
      .field("_condition", &EventSubscriber::_condition);
}

// ExposeTriggerEvents shares the `_layerMask` key but not the event keys (`_onCollisionEnter`
// here, `_onTriggerEnter` there), so changing only the type name in a file leaves its events
// unmatched.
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

// Where two members share a type, a swapped pair of pointers still compiles, so check each key
// against its member when editing this list.
void ExposeLifecycleEvents::reflect(engine::TypeInfo<ExposeLifecycleEvents>& t) {
  t.field("_onAwake", &ExposeLifecycleEvents::_onAwake)
      .field("_onStart", &ExposeLifecycleEvents::_onStart)
      .field("_onDestroy", &ExposeLifecycleEvents::_onDestroy)
      .field("_onEnable", &ExposeLifecycleEvents::_onEnable)
      .field("_onDisable", &ExposeLifecycleEvents::_onDisable);
}

// Naming the base through `Base`, not by its three arguments, lets this entry follow the class
// when those arguments change.
void ImageReferenceBehaviour::reflect(engine::TypeInfo<ImageReferenceBehaviour>& t) {
  t.base<Base>().field("_image", &ImageReferenceBehaviour::_image);
}

void IntInputFieldSetter::reflect(engine::TypeInfo<IntInputFieldSetter>& t) {
  t.field("_intVariable", &IntInputFieldSetter::_intVariable)
      .field("_inputField", &IntInputFieldSetter::_inputField)
      .field("_minValue", &IntInputFieldSetter::_minValue)
      .field("_maxValue", &IntInputFieldSetter::_maxValue);
}

void LegacyAnimationController::reflect(engine::TypeInfo<LegacyAnimationController>& t) {
  t.field("_animation", &LegacyAnimationController::_animation)
      .field("_playOffsetAnimationAutomatically",
             &LegacyAnimationController::_playOffsetAnimationAutomatically)
      .field("_offset", &LegacyAnimationController::_offset)
      .field("_canBePaused", &LegacyAnimationController::_canBePaused)
      .method("PauseAnimation", &LegacyAnimationController::PauseAnimation);
}

// The class declares its own `reflect`, which hides the template's, so it has to pass the work on.
// The entries come up the chain: `_textComponent`, `_text` and `SetText` from
// TextReferenceBehaviour, then those of ReferenceBehaviour. Without the base entry this list would
// be empty. With `_text` set to "Score: {value}" and a plain form of "7", the label reads "Score:
// 7".
void IntTextReferenceBehaviour::reflect(engine::TypeInfo<IntTextReferenceBehaviour>& t) {
  t.base<TextReferenceBehaviour<std::int32_t, IntVariable, IntReference>>();
}

// The chain is the same as for the int form. How the number is written is decided by
// detail::plainText, and no key here changes it.
void FloatTextReferenceBehaviour::reflect(engine::TypeInfo<FloatTextReferenceBehaviour>& t) {
  t.base<TextReferenceBehaviour<float, FloatVariable, FloatReference>>();
}

// The value type is an optional string, so the reference can hold null as well as an empty text.
void StringTextReferenceBehaviour::reflect(engine::TypeInfo<StringTextReferenceBehaviour>& t) {
  t.base<TextReferenceBehaviour<std::optional<std::string>, StringVariable, StringReference>>();
}

// The base entry also matters for writing back: `SetValue`, which content wires to the toggle's
// change event, is offered by ReferenceBehaviour::reflect and not by this list.
void ToggleBoolReference::reflect(engine::TypeInfo<ToggleBoolReference>& t) {
  t.base<ReferenceBehaviour<bool, BoolVariable, BoolReference>>()
      .field("_toggle", &ToggleBoolReference::_toggle)
      .field("_image", &ToggleBoolReference::_image)
      .field("_isOnSprite", &ToggleBoolReference::_isOnSprite)
      .field("_isOffSprite", &ToggleBoolReference::_isOffSprite);
}

// `missingReported_` is not listed, being run-time state that starts false in each component. A
// file that leaves `_variable` out leads to the error logged by onEnable.
void TransformVariableSetter::reflect(engine::TypeInfo<TransformVariableSetter>& t) {
  t.field("_variable", &TransformVariableSetter::_variable);
}

// Content names a type by a plain string, so each instantiation of VariableChangeEvent that it can
// place has a named class like this one. `_variable` and `_onChange` come from the template's
// list, and the number reaches `_onChange` unchanged.
void IntVariableChangeEvent::reflect(engine::TypeInfo<IntVariableChangeEvent>& t) {
  t.base<VariableChangeEvent<std::int32_t>>();
}

void FloatVariableChangeEvent::reflect(engine::TypeInfo<FloatVariableChangeEvent>& t) {
  t.base<VariableChangeEvent<float>>();
}

// A null string reaches `_onChange` as "", so its targets cannot tell null from empty.
void StringVariableChangeEvent::reflect(engine::TypeInfo<StringVariableChangeEvent>& t) {
  t.base<VariableChangeEvent<std::optional<std::string>>>();
}

// One event serves both directions and the argument tells them apart; BoolChangeEvent has an event
// for each.
void BoolVariableChangeEvent::reflect(engine::TypeInfo<BoolVariableChangeEvent>& t) {
  t.base<VariableChangeEvent<bool>>();
}

// `_onChange` is still invoked on each change, but only listeners added in code through onChange()
// see the colour.
void ColorVariableChangeEvent::reflect(engine::TypeInfo<ColorVariableChangeEvent>& t) {
  t.base<VariableChangeEvent<engine::Color>>();
}

void Vector3VariableChangeEvent::reflect(engine::TypeInfo<Vector3VariableChangeEvent>& t) {
  t.base<VariableChangeEvent<engine::Vec3>>();
}

// The variable holds a Ref, while the event hands on the raw pointer from Ref::get. Targets must
// cope with null: TransformVariableSetter writes null on disabling, and a destroyed transform
// arrives as null too.
void TransformVariableChangeEvent::reflect(engine::TypeInfo<TransformVariableChangeEvent>& t) {
  t.base<VariableChangeEvent<engine::Ref<engine::Transform>>>();
}

void CameraVariableChangeEvent::reflect(engine::TypeInfo<CameraVariableChangeEvent>& t) {
  t.base<VariableChangeEvent<engine::Ref<engine::Camera>>>();
}

void SpriteVariableChangeEvent::reflect(engine::TypeInfo<SpriteVariableChangeEvent>& t) {
  t.base<VariableChangeEvent<engine::Ref<engine::render::Sprite>>>();
}

// The template argument is the Ref, not the object type; with the bare type, ChangeEventArg would
// no longer choose its pointer form.
void EmptyScriptableObjectVariableChangeEvent::reflect(
    engine::TypeInfo<EmptyScriptableObjectVariableChangeEvent>& t) {
  t.base<VariableChangeEvent<engine::Ref<EmptyScriptableObject>>>();
}

}  // namespace common::variables

namespace project {

// Each type with a `reflect` body above has one entry here, and a new binding needs both: the body
// says what is read, the entry gives the name that content uses. Keep the strings distinct, and
// keep them as they are when a class is renamed.
void registerBindingTypes(engine::TypeRegistry& registry) {
  // The dotted name is an ordinary string written by hand; it does not follow from the C++
  // nesting.
  registry.add<cv::AnimatorParameterController::Parameter>("AnimatorParameterController.Parameter");
  registry.add<cv::AnimationCoroutine>("AnimationCoroutine");
  registry.add<cv::ActiveHandler>("ActiveHandler");
  registry.add<cv::AnimatorParameterController>("AnimatorParameterController");
  registry.add<cv::LegacyAnimationController>("LegacyAnimationController");
  registry.add<cv::EventObject>("EventObject");
  registry.add<cv::EventSubscriber>("EventSubscriber");
  // The template itself has no entry, only its ten concrete forms. Supporting another value type
  // takes a named class, its `reflect` and an entry here.
  registry.add<cv::IntVariableChangeEvent>("IntVariableChangeEvent");
  registry.add<cv::FloatVariableChangeEvent>("FloatVariableChangeEvent");
  registry.add<cv::StringVariableChangeEvent>("StringVariableChangeEvent");
  registry.add<cv::BoolVariableChangeEvent>("BoolVariableChangeEvent");
  registry.add<cv::ColorVariableChangeEvent>("ColorVariableChangeEvent");
  registry.add<cv::Vector3VariableChangeEvent>("Vector3VariableChangeEvent");
  registry.add<cv::TransformVariableChangeEvent>("TransformVariableChangeEvent");
  registry.add<cv::CameraVariableChangeEvent>("CameraVariableChangeEvent");
  registry.add<cv::SpriteVariableChangeEvent>("SpriteVariableChangeEvent");
  registry.add<cv::EmptyScriptableObjectVariableChangeEvent>(
      "EmptyScriptableObjectVariableChangeEvent");
  // Easily confused with BoolVariableChangeEvent, but a separate type: only this one knows
  // `_onValueChangedToTrue` and `_onValueChangedToFalse`.
  registry.add<cv::BoolChangeEvent>("BoolChangeEvent");
  registry.add<cv::CompareVariableObject>("CompareVariableObject");
  registry.add<cv::ExposeLifecycleEvents>("ExposeLifecycleEvents");
  registry.add<cv::AnimationEventRepeater>("AnimationEventRepeater");
  registry.add<cv::TransformVariableSetter>("TransformVariableSetter");
  registry.add<cv::CounterReferenceBehaviour>("CounterReferenceBehaviour");
  registry.add<cv::ImageReferenceBehaviour>("ImageReferenceBehaviour");
  // `cv` is an alias of common::variables, so this entry and the next register types from the same
  // namespace as the rest.
  registry.add<common::variables::ExposeCollisionEvents>("ExposeCollisionEvents");
  registry.add<common::variables::ExposeTriggerEvents>("ExposeTriggerEvents");
  registry.add<cv::IntTextReferenceBehaviour>("IntTextReferenceBehaviour");
  registry.add<cv::FloatTextReferenceBehaviour>("FloatTextReferenceBehaviour");
  registry.add<cv::StringTextReferenceBehaviour>("StringTextReferenceBehaviour");
  registry.add<cv::ToggleBoolReference>("ToggleBoolReference");
  registry.add<cv::ApplyRandomStringToTMP>("ApplyRandomStringToTMP");
  registry.add<cv::IntInputFieldSetter>("IntInputFieldSetter");
}

}  // namespace project
