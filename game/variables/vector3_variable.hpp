/// A shared 3D vector.
#pragma once

#include "engine/core/vector.hpp"
#include "game/variables/variable.hpp"

namespace common::variables {

/// Authored events cannot pass a vector, so only `ResetToDefaultValue` is callable from content.
class Vector3Variable : public Variable<engine::Vec3> {
 public:
  static void reflect(engine::TypeInfo<Vector3Variable>& t);
};

}  // namespace common::variables
