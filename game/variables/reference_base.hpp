/// The part of every reference that does not know the value's type.
#pragma once

#include "game/variables/boxed_value.hpp"

namespace common::variables {

/// A reference is a plain record stored inside the component or asset that owns it.
class ReferenceBase {
 public:
  virtual ~ReferenceBase() = default;
  /// The current value, boxed (through the virtual `Value()`).
  virtual BoxedValue GetValueAsObject() const = 0;
};

}  // namespace common::variables
