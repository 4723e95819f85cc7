#include "game/bindings/compare_variable_object.hpp"

namespace common::variables {

void CompareVariableObject::OnValueChanged(const engine::Ref<EmptyScriptableObject>&,
                                           const engine::Ref<EmptyScriptableObject>& newValue) {
  // Ref equality: null and destroyed tokens are alike, and equal no live token.
  const bool same = newValue == _compareTo;
  _onEquals.invoke(same);
  _onNotEquals.invoke(!same);
}

}  // namespace common::variables
