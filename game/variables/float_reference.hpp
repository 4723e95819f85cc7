/// A float field: a constant or a `FloatVariable`.
#pragma once

#include "game/variables/float_variable.hpp"
#include "game/variables/reference.hpp"

namespace common::variables {

class FloatReference : public Reference<float, FloatVariable> {
 public:
  using Reference::Reference;
  static void reflect(engine::TypeInfo<FloatReference>& t);
};

}  // namespace common::variables
