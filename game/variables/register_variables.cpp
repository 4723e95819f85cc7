// The variable and reference types that content files can name: what each reads from a file, the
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

// The innermost level of a nested BoolReference. It names BoolReferenceBase directly instead of
// another BoolReferenceLevel, and this is what ends the chain: a level that named itself or an
// outer type here would make the description endless.
void DepthSealed::reflect(engine::TypeInfo<DepthSealed>& t) {
  t.base<BoolReferenceBase>();
}

// The template argument is the type of the next level down, so the levels have to stay in this
// order, with DepthSealed last.
void DepthTwo::reflect(engine::TypeInfo<DepthTwo>& t) {
  t.base<BoolReferenceLevel<DepthSealed>>();
}

void DepthOne::reflect(engine::TypeInfo<DepthOne>& t) {
  t.base<BoolReferenceLevel<DepthTwo>>();
}

// The outermost level. Following the bases from here gives DepthOne, DepthTwo and DepthSealed in
// turn, so a further level means a new type, a changed argument in its neighbour and a
// registration of its own.
void BoolReference::reflect(engine::TypeInfo<BoolReference>& t) {
  t.base<BoolReferenceLevel<DepthOne>>();
}

// Adds the comparison fields to _value and _variable, which Reference<bool, BoolVariable>::reflect
// lists. The strings are the keys matched against the file, so a member can be renamed in C++ as
// long as its string stays the same.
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

// Needs nothing beyond the base: Variable<bool>::reflect lists the reset flag, the default, the
// value and ResetToDefaultValue, and adds SetValue only when the traits mark the value type as
// authorable.
void BoolVariable::reflect(engine::TypeInfo<BoolVariable>& t) {
  t.base<Variable<bool>>();
}

void CameraReference::reflect(engine::TypeInfo<CameraReference>& t) {
  t.base<Reference<engine::Ref<engine::Camera>, CameraVariable>>();
}

// The value is a Ref to a camera and not a camera, so a write changes which camera is shared and
// leaves the camera itself untouched.
void CameraVariable::reflect(engine::TypeInfo<CameraVariable>& t) {
  t.base<Variable<engine::Ref<engine::Camera>>>();
}

void ColorReference::reflect(engine::TypeInfo<ColorReference>& t) {
  t.base<Reference<engine::Color, ColorVariable>>();
}

// Both _defaultValue and _value can be read from the file, but onLoad writes the default over the
// value while _resetToDefaultValue is true, which is its initial state. An authored _value
// therefore lasts beyond onLoad only if the file sets that flag to false or the two are equal.
void ColorVariable::reflect(engine::TypeInfo<ColorVariable>& t) {
  t.base<Variable<engine::Color>>();
}

void EmptyScriptableObjectReference::reflect(engine::TypeInfo<EmptyScriptableObjectReference>& t) {
  t.base<Reference<engine::Ref<EmptyScriptableObject>, EmptyScriptableObjectVariable>>();
}

void EmptyScriptableObjectVariable::reflect(engine::TypeInfo<EmptyScriptableObjectVariable>& t) {
  t.base<Variable<engine::Ref<EmptyScriptableObject>>>();
}

// The arguments have to repeat those in the class declaration exactly, because Reference with
// other arguments is an unrelated type and not a base of FloatReference.
void FloatReference::reflect(engine::TypeInfo<FloatReference>& t) {
  t.base<Reference<float, FloatVariable>>();
}

// Every operation is listed twice because its name has two overloads. The template argument states
// the parameter type and so selects one: with float, &FloatVariable::Add means Add(float), and
// with FloatVariable* it means the variable form. Without it the address of the overloaded name
// would be ambiguous.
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

// The inherited _value is both the authored constant and the cache of reads. With a constant of 5
// in the file and a live variable holding 8, the first Value() call overwrites the 5, and if the
// variable later dies the reference goes on returning 8.
void IntReference::reflect(engine::TypeInfo<IntReference>& t) {
  t.base<Reference<std::int32_t, IntVariable>>();
}

// The entries point at the public methods themselves, not at wrappers, so a call made through
// reflection follows the same rules as one from code: Divide with 0 logs an error and keeps the
// value, and Add of 1 to 2147483647 wraps to -2147483648.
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

void SpriteReference::reflect(engine::TypeInfo<SpriteReference>& t) {
  t.base<Reference<engine::Ref<engine::render::Sprite>, SpriteVariable>>();
}

void SpriteVariable::reflect(engine::TypeInfo<SpriteVariable>& t) {
  t.base<Variable<engine::Ref<engine::render::Sprite>>>();
}

// The optional is part of the base type and cannot be dropped here: it is what lets an authored
// string field be null, distinct from empty.
void StringReference::reflect(engine::TypeInfo<StringReference>& t) {
  t.base<Reference<std::optional<std::string>, StringVariable>>();
}

// SetValue takes an optional string while authored events pass a plain one, so the name "SetValue"
// is bound to setValueFromEvent, which wraps the text and forwards it. Through this entry an event
// can write the empty string but not null. The helper is private, and its address can be taken
// here because reflect is a member of the same class.
void StringVariable::reflect(engine::TypeInfo<StringVariable>& t) {
  t.base<Variable<std::optional<std::string>>>().method<std::string>(
      "SetValue", &StringVariable::setValueFromEvent);
}

void TransformReference::reflect(engine::TypeInfo<TransformReference>& t) {
  t.base<Reference<engine::Ref<engine::Transform>, TransformVariable>>();
}

void TransformVariable::reflect(engine::TypeInfo<TransformVariable>& t) {
  t.base<Variable<engine::Ref<engine::Transform>>>();
}

void Vector3Reference::reflect(engine::TypeInfo<Vector3Reference>& t) {
  t.base<Reference<engine::Vec3, Vector3Variable>>();
}

void Vector3Variable::reflect(engine::TypeInfo<Vector3Variable>& t) {
  t.base<Variable<engine::Vec3>>();
}

}  // namespace common::variables

namespace project {

// Adds the variable and reference types to the registry it is given, each under the string that
// content files use. The string is independent of the C++ name, so renaming a class is harmless to
// content, while changing a string leaves the files that use it without a match.
void registerVariableTypes(engine::TypeRegistry& registry) {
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
  // From here on the namespace is written out; cv is an alias of common::variables, so both
  // spellings name the same types.
  registry.add<common::variables::BoolVariable>("BoolVariable");
  registry.add<common::variables::IntVariable>("IntVariable");
  registry.add<common::variables::FloatVariable>("FloatVariable");
  registry.add<common::variables::StringVariable>("StringVariable");
  registry.add<common::variables::ColorVariable>("ColorVariable");
  registry.add<common::variables::Vector3Variable>("Vector3Variable");
  registry.add<common::variables::TransformVariable>("TransformVariable");
  // Registered next to its variable because content needs both names: one for the token object and
  // one for the variable whose value refers to it.
  registry.add<common::variables::EmptyScriptableObject>("EmptyScriptableObject");
  registry.add<common::variables::EmptyScriptableObjectVariable>("EmptyScriptableObjectVariable");
}

}  // namespace project
