/// An identity-token field: a constant token or an `EmptyScriptableObjectVariable`.
#pragma once

#include "game/variables/empty_scriptable_object_variable.hpp"
#include "game/variables/reference.hpp"

namespace common::variables {

class EmptyScriptableObjectReference
    : public Reference<engine::Ref<EmptyScriptableObject>, EmptyScriptableObjectVariable> {
 public:
  using Reference::Reference;
  static void reflect(engine::TypeInfo<EmptyScriptableObjectReference>& t);
};

}  // namespace common::variables
