/// A 32-bit integer field: a constant or an `IntVariable`.
#pragma once

#include <cstdint>

#include "game/variables/int_variable.hpp"
#include "game/variables/reference.hpp"

namespace common::variables {

class IntReference : public Reference<std::int32_t, IntVariable> {
 public:
  using Reference::Reference;
  static void reflect(engine::TypeInfo<IntReference>& t);
};

}  // namespace common::variables
