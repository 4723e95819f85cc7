/// A field that holds either an authored constant or a variable, read and written alike.
#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/event.hpp"
#include "engine/core/ref.hpp"
#include "game/variables/reference_base.hpp"
#include "game/variables/variable_traits.hpp"

namespace common::variables {

/// `T1` is the value type, `T2` the variable type holding a `T1` (`IntVariable`, or any
/// `Variable<T1>`). With a live variable (`UsesVariable()`) reads, writes and changes go to the
/// variable; otherwise to the constant `_value`, which is also the cache of the last value read.
///
/// Listeners are the reference's own list. When the first one is added, the reference adds one
/// forwarder to its variable's `EventValueChanged` (at most once in its life, kept across
/// listeners leaving and coming back), so every change of the variable reaches each listener
/// once. The forwarder is taken off the variable when the reference is destroyed, and one still
/// in flight when that happens does nothing.
///
/// Copies carry the authored setup (constant and variable), never the listeners or the
/// subscription.
template <class T1, class T2>
class Reference : public ReferenceBase {
 public:
  using ValueType = T1;
  using VariableType = T2;
  using Traits = VariableTraits<T1>;
  using Listener = std::function<void(const T1&, const T1&)>;
  using Listeners = engine::Event<const T1&, const T1&>;

  Reference() : link_(std::make_shared<Link>(this)) {}
  /// A constant reference.
  explicit Reference(T1 constant) : Reference() { _value = std::move(constant); }
  /// A reference that uses `variable` (null gives a constant reference holding `T1{}`).
  explicit Reference(T2* variable) : Reference() { _variable = variable; }
  Reference(const Reference& other) : Reference() { copySetup(other); }
  Reference& operator=(const Reference& other) {
    if (this != &other) copySetup(other);
    return *this;
  }
  ~Reference() override {
    link_->owner = nullptr;
    if (T2* variable = subscribedTo_.get()) variable->EventValueChanged.remove(forwarder_);
  }

  /// True when the variable is set and alive.
  bool UsesVariable() const { return _variable.alive(); }

  /// The variable's value (kept as the cache), or the constant.
  virtual T1 Value() const {
    if (T2* variable = _variable.get()) _value = variable->Value();
    return _value;
  }

  /// Writes `value` unless it equals the current value. With a variable the variable raises its
  /// change, which reaches the listeners through the forwarder; without one the listeners get
  /// (old, new) from here.
  virtual void SetValue(T1 value) {
    const T1 current = Value();
    if (Traits::equal(value, current)) return;
    if (T2* variable = _variable.get()) {
      variable->SetValue(value);
      _value = std::move(value);
    } else {
      T1 old = std::exchange(_value, value);
      link_->listeners.invoke(old, value);
    }
  }

  /// The listener list (empty when nobody listens).
  const Listeners& EventValueChanged() const { return link_->listeners; }
  /// Adds a listener of (old, new); the first one subscribes the reference to its sources.
  engine::EventToken AddEventValueChanged(Listener listener) {
    if (link_->listeners.empty()) SubscribeToSources();
    return link_->listeners.add(std::move(listener));
  }
  bool RemoveEventValueChanged(engine::EventToken token) { return link_->listeners.remove(token); }

  BoxedValue GetValueAsObject() const override { return Traits::box(Value()); }

  /// For references built in code: switches to `variable` (or to the constant, with null).
  void SetVariable(T2* variable) { _variable = variable; }
  T2* GetVariable() const { return _variable.get(); }

  static void reflect(engine::TypeInfo<Reference>& t) {
    t.field("_value", &Reference::_value).field("_variable", &Reference::_variable);
  }

 protected:
  // What the listeners and the reference's handlers share; it lives on while a callback that
  // holds it may still run, and `owner` goes null when the reference dies.
  struct Link {
    explicit Link(Reference* self) : owner(self) {}
    Reference* owner;
    Listeners listeners;
  };

  /// Called when a listener is added while there is none: the plain reference forwards its
  /// variable's changes. Overrides keep to "at most once in the reference's life".
  virtual void SubscribeToSources() {
    T2* variable = _variable.get();
    if (subscribedTo_.alive() || !variable) return;
    forwarder_ = variable->EventValueChanged.add([link = link_](const T1& old, const T1& now) {
      if (link->owner && !link->listeners.empty()) link->listeners.invoke(old, now);
    });
    subscribedTo_ = variable;
  }

  const std::shared_ptr<Link>& link() const { return link_; }

  mutable T1 _value{};
  engine::Ref<T2> _variable;

 private:
  void copySetup(const Reference& other) {
    _value = other._value;
    _variable = other._variable;
  }

  std::shared_ptr<Link> link_;
  engine::Ref<T2> subscribedTo_;
  engine::EventToken forwarder_;
};

}  // namespace common::variables
