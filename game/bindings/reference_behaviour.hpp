/// The base of components that show or react to one reference's value.
#pragma once

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/scene_object.hpp"
#include "game/variables/variable_traits.hpp"

namespace common::variables {

/// `T3` is the reference type over (`T1`, `T2`). While enabled the component listens to
/// `_reference` and calls `OnValueChanged(old, new)` on every change that happens while its
/// object is active in the scene. With `_updateOnEnable` (the default) enabling it also calls
/// `OnValueChanged(current, current)` at once, so the component starts in line with the value.
template <class T1, class T2, class T3>
class ReferenceBehaviour : public engine::Component {
 public:
  using ValueType = T1;
  using ReferenceType = T3;

  T1 Value() const { return _reference.Value(); }
  void SetValue(T1 value) { _reference.SetValue(std::move(value)); }

  /// The reference itself, for components set up in code.
  T3& reference() { return _reference; }
  void setUpdateOnEnable(bool update) { _updateOnEnable = update; }

  void onEnable() override {
    listener_ = _reference.AddEventValueChanged(
        [this, self = handle()](const T1& oldValue, const T1& newValue) {
          // A raise already under way may still call a listener removed by an earlier one.
          if (!engine::Object::isAlive(self) || !isActiveAndEnabled()) return;
          if (sceneObject().activeInHierarchy()) OnValueChanged(oldValue, newValue);
        });
    if (_updateOnEnable && sceneObject().activeInHierarchy())
      OnValueChanged(_reference.Value(), _reference.Value());
  }

  void onDisable() override {
    _reference.RemoveEventValueChanged(listener_);
    listener_ = {};
  }

  /// Called with (old, new) on each change; does nothing here.
  virtual void OnValueChanged(const T1& /*oldValue*/, const T1& /*newValue*/) {}

  static void reflect(engine::TypeInfo<ReferenceBehaviour>& t) {
    t.field("_reference", &ReferenceBehaviour::_reference)
        .field("_updateOnEnable", &ReferenceBehaviour::_updateOnEnable);
    // Authored events (a toggle's change, a button) may write the value.
    if constexpr (VariableTraits<T1>::authorable)
      t.template method<T1>("SetValue", &ReferenceBehaviour::SetValue);
  }

 protected:
  T3 _reference;
  bool _updateOnEnable = true;

 private:
  engine::EventToken listener_;
};

}  // namespace common::variables
