/// Turns a variable's changes into an authored event carrying the new value.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/authored_event.hpp"
#include "engine/core/color.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/vector.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite.hpp"
#include "game/variables/empty_scriptable_object.hpp"
#include "game/variables/variable.hpp"

namespace common::variables {

namespace detail {
// Authored events carry plain strings; a null string arrives as "".
template <class T>
struct ChangeEventArg {
  using type = T;
  static const T& from(const T& v) { return v; }
};
template <>
struct ChangeEventArg<std::optional<std::string>> {
  using type = std::string;
  static std::string from(const std::optional<std::string>& v) { return v.value_or(""); }
};
// Objects travel as plain pointers, which authored calls take as object arguments; a destroyed
// one arrives as null.
template <class U>
struct ChangeEventArg<engine::Ref<U>> {
  using type = U*;
  static U* from(const engine::Ref<U>& v) { return v.get(); }
};
}  // namespace detail

/// While enabled, invokes `_onChange` with each new value of `_variable`; enabling it invokes
/// `_onChange` once with the current value, so its targets start in line. Authored events carry
/// no vectors or colours: for those types the code listeners get the value, and authored calls
/// go to methods without an argument or with a fixed one.
template <class T>
class VariableChangeEvent : public engine::Component {
 public:
  using Arg = detail::ChangeEventArg<T>;

  void onEnable() override {
    Variable<T>* variable = _variable.get();
    if (!variable) return;
    token_ = variable->EventValueChanged.add([this, self = handle()](const T&, const T& newValue) {
      // A raise already under way may still call a listener removed by an earlier one.
      if (engine::Object::isAlive(self) && isActiveAndEnabled())
        _onChange.invoke(Arg::from(newValue));
    });
    subscribedTo_ = variable;
    _onChange.invoke(Arg::from(variable->Value()));
  }

  void onDisable() override {
    if (Variable<T>* variable = subscribedTo_.get()) variable->EventValueChanged.remove(token_);
    subscribedTo_ = nullptr;
    token_ = {};
  }

  void setVariable(Variable<T>* variable) { _variable = variable; }
  engine::AuthoredEvent<typename Arg::type>& onChange() { return _onChange; }

  static void reflect(engine::TypeInfo<VariableChangeEvent>& t) {
    t.field("_variable", &VariableChangeEvent::_variable)
        .field("_onChange", &VariableChangeEvent::_onChange);
  }

 protected:
  engine::Ref<Variable<T>> _variable;
  engine::AuthoredEvent<typename Arg::type> _onChange;

 private:
  engine::Ref<Variable<T>> subscribedTo_;
  engine::EventToken token_;
};

/// The forms content files can place.
class IntVariableChangeEvent : public VariableChangeEvent<std::int32_t> {
 public:
  static void reflect(engine::TypeInfo<IntVariableChangeEvent>& t);
};
class FloatVariableChangeEvent : public VariableChangeEvent<float> {
 public:
  static void reflect(engine::TypeInfo<FloatVariableChangeEvent>& t);
};
class StringVariableChangeEvent : public VariableChangeEvent<std::optional<std::string>> {
 public:
  static void reflect(engine::TypeInfo<StringVariableChangeEvent>& t);
};
class BoolVariableChangeEvent : public VariableChangeEvent<bool> {
 public:
  static void reflect(engine::TypeInfo<BoolVariableChangeEvent>& t);
};
class ColorVariableChangeEvent : public VariableChangeEvent<engine::Color> {
 public:
  static void reflect(engine::TypeInfo<ColorVariableChangeEvent>& t);
};
class Vector3VariableChangeEvent : public VariableChangeEvent<engine::Vec3> {
 public:
  static void reflect(engine::TypeInfo<Vector3VariableChangeEvent>& t);
};
class TransformVariableChangeEvent : public VariableChangeEvent<engine::Ref<engine::Transform>> {
 public:
  static void reflect(engine::TypeInfo<TransformVariableChangeEvent>& t);
};
class CameraVariableChangeEvent : public VariableChangeEvent<engine::Ref<engine::Camera>> {
 public:
  static void reflect(engine::TypeInfo<CameraVariableChangeEvent>& t);
};
class SpriteVariableChangeEvent : public VariableChangeEvent<engine::Ref<engine::render::Sprite>> {
 public:
  static void reflect(engine::TypeInfo<SpriteVariableChangeEvent>& t);
};
class EmptyScriptableObjectVariableChangeEvent
    : public VariableChangeEvent<engine::Ref<EmptyScriptableObject>> {
 public:
  static void reflect(engine::TypeInfo<EmptyScriptableObjectVariableChangeEvent>& t);
};

}  // namespace common::variables
