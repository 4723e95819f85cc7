/// A shared reference to a scene object's transform.
#pragma once

#include "engine/core/ref.hpp"
#include "engine/core/transform.hpp"
#include "game/variables/variable.hpp"

namespace common::variables {

/// Holds the transform weakly: once its object is destroyed the variable reads null.
class TransformVariable : public Variable<engine::Ref<engine::Transform>> {
 public:
  static void reflect(engine::TypeInfo<TransformVariable>& t);
};

}  // namespace common::variables
