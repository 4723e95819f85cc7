/// An asset holding one value of type T, with an authored default and change events.
#pragma once

#include <utility>

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/event.hpp"
#include "game/variables/variable_base.hpp"
#include "game/variables/variable_traits.hpp"

namespace common::variables {

/// Components that share a value point at the same variable and read, write and listen to it.
/// Everything reaches the value through the virtual `Value()` / `SetValue()`, so a subclass that
/// keeps the value elsewhere (a preference store) changes it for every caller.
template <class T>
class Variable : public VariableBase {
 public:
  using ValueType = T;
  using Traits = VariableTraits<T>;

  /// Raised with (old, new) after every real change, before the untyped event. Both arguments
  /// are the write's own copies, so they stay valid even if a listener writes the variable again.
  engine::Event<const T&, const T&> EventValueChanged;

  virtual T Value() const { return _value; }

  /// Stores `value` and raises both events, unless it equals the current value. Listeners run
  /// inside the write; one that writes again nests a whole write of its own.
  virtual void SetValue(T value) {
    if (Traits::equal(value, _value)) return;
    T old = std::exchange(_value, value);
    EventValueChanged.invoke(old, value);
    // Read after the typed listeners ran: if one wrote again, its value is the new one here.
    EventValueAsObjectChanged.invoke(Traits::box(old), Traits::box(_value));
  }

  /// Writes the authored default through `SetValue` when `_resetToDefaultValue` is set.
  void ResetToDefaultValue() {
    if (_resetToDefaultValue) SetValue(_defaultValue);
  }

  BoxedValue GetValueAsObject() const override { return Traits::box(Value()); }

  /// Each load starts a run, so the variable starts it at its default (unless told to keep it).
  void onLoad() override { ResetToDefaultValue(); }

  static void reflect(engine::TypeInfo<Variable>& t) {
    t.field("_resetToDefaultValue", &Variable::_resetToDefaultValue)
        .field("_defaultValue", &Variable::_defaultValue)
        .field("_value", &Variable::_value)
        .method("ResetToDefaultValue", &Variable::ResetToDefaultValue);
    if constexpr (Traits::authorable) t.template method<T>("SetValue", &Variable::SetValue);
  }

 protected:
  bool _resetToDefaultValue = true;
  T _defaultValue{};
  T _value{};
};

}  // namespace common::variables
