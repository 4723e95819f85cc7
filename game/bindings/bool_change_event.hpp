/// Turns a boolean reference's changes into authored events.
#pragma once

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/authored_event.hpp"
#include "engine/core/component.hpp"
#include "game/variables/bool_reference.hpp"

namespace common::variables {

/// While enabled, on each change of `_variable` (old, new): invokes `_onChange` with new, then
/// `_onValueChangedToTrue` or `_onValueChangedToFalse`. Enabling it runs that once with
/// (false, current), so its targets start in line.
class BoolChangeEvent : public engine::Component {
 public:
  void onEnable() override;
  void onDisable() override;

  BoolReference& reference() { return _variable; }
  engine::AuthoredEvent<bool>& onChange() { return _onChange; }
  engine::AuthoredEvent<>& onValueChangedToTrue() { return _onValueChangedToTrue; }
  engine::AuthoredEvent<>& onValueChangedToFalse() { return _onValueChangedToFalse; }

  static void reflect(engine::TypeInfo<BoolChangeEvent>& t);

 protected:
  BoolReference _variable;
  engine::AuthoredEvent<bool> _onChange;
  engine::AuthoredEvent<> _onValueChangedToTrue;
  engine::AuthoredEvent<> _onValueChangedToFalse;

 private:
  void handleChange(bool oldValue, bool newValue);

  engine::EventToken token_;
};

}  // namespace common::variables
