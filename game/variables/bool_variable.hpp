/// A shared boolean.
#pragma once

#include "game/variables/variable.hpp"

namespace common::variables {

class BoolVariable : public Variable<bool> {
 public:
  static void reflect(engine::TypeInfo<BoolVariable>& t);
};

}  // namespace common::variables
