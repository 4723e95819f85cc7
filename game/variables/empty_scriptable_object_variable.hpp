/// A shared identity token.
#pragma once

#include "engine/core/ref.hpp"
#include "game/variables/empty_scriptable_object.hpp"
#include "game/variables/variable.hpp"

namespace common::variables {

// Holds a Ref to an EmptyScriptableObject as its value. Storage, default and change events come
// from Variable; only the reflection entry is added.
class EmptyScriptableObjectVariable : public Variable<engine::Ref<EmptyScriptableObject>> {
 public:
  static void reflect(engine::TypeInfo<EmptyScriptableObjectVariable>& t);
};

}  // namespace common::variables
