/// Tells whether an identity-token reference holds a given token.
#pragma once

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/authored_event.hpp"
#include "engine/core/ref.hpp"
#include "game/bindings/reference_behaviour.hpp"
#include "game/variables/empty_scriptable_object.hpp"
#include "game/variables/empty_scriptable_object_reference.hpp"
#include "game/variables/empty_scriptable_object_variable.hpp"

namespace common::variables {

/// On each change and on enable: `_onEquals` with (value is `_compareTo`), then `_onNotEquals`
/// with the opposite. Identity decides; a destroyed token equals no live one.
class CompareVariableObject
    : public ReferenceBehaviour<engine::Ref<EmptyScriptableObject>, EmptyScriptableObjectVariable,
                                EmptyScriptableObjectReference> {
 public:
  void OnValueChanged(const engine::Ref<EmptyScriptableObject>& oldValue,
                      const engine::Ref<EmptyScriptableObject>& newValue) override;

  void setCompareTo(EmptyScriptableObject* token) { _compareTo = token; }
  engine::AuthoredEvent<bool>& onEquals() { return _onEquals; }
  engine::AuthoredEvent<bool>& onNotEquals() { return _onNotEquals; }

  static void reflect(engine::TypeInfo<CompareVariableObject>& t);

 protected:
  engine::Ref<EmptyScriptableObject> _compareTo;
  engine::AuthoredEvent<bool> _onEquals;
  engine::AuthoredEvent<bool> _onNotEquals;
};

}  // namespace common::variables
