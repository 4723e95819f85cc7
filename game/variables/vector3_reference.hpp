/// A 3D vector field: a constant or a `Vector3Variable`.
#pragma once

#include "game/variables/reference.hpp"
#include "game/variables/vector3_variable.hpp"

namespace common::variables {

class Vector3Reference : public Reference<engine::Vec3, Vector3Variable> {
 public:
  using Reference::Reference;
  static void reflect(engine::TypeInfo<Vector3Reference>& t);
};

}  // namespace common::variables
