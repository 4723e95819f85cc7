/// Turns a variable's changes into an authored event carrying the new value.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>

#include "engine/assets/reflect.hpp"
#include "engine/core/authored_event.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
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
}  // namespace detail

/// While enabled, invokes `_onChange` with each new value of `_variable`; enabling it invokes
/// `_onChange` once with the current value, so its targets start in line.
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
  static void reflect(engine::TypeInfo<IntVariableChangeEvent>& t) {
    t.base<VariableChangeEvent<std::int32_t>>();
  }
};
class FloatVariableChangeEvent : public VariableChangeEvent<float> {
 public:
  static void reflect(engine::TypeInfo<FloatVariableChangeEvent>& t) {
    t.base<VariableChangeEvent<float>>();
  }
};
class StringVariableChangeEvent : public VariableChangeEvent<std::optional<std::string>> {
 public:
  static void reflect(engine::TypeInfo<StringVariableChangeEvent>& t) {
    t.base<VariableChangeEvent<std::optional<std::string>>>();
  }
};

}  // namespace common::variables
