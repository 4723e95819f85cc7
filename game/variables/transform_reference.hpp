/// A transform field: a constant (a scene object's transform) or a `TransformVariable`.
#pragma once

#include "game/variables/reference.hpp"
#include "game/variables/transform_variable.hpp"

namespace common::variables {

class TransformReference : public Reference<engine::Ref<engine::Transform>, TransformVariable> {
 public:
  using Reference::Reference;
  static void reflect(engine::TypeInfo<TransformReference>& t);
};

}  // namespace common::variables
