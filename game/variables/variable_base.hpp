/// The part of every variable that does not know the value's type.
#pragma once

#include "engine/assets/asset.hpp"
#include "engine/core/event.hpp"
#include "game/variables/boxed_value.hpp"

namespace common::variables {

/// Lets comparisons and other listeners that do not know `T` read and watch any variable.
class VariableBase : public engine::Asset {
 public:
  /// Raised with (old, new), both boxed, after every real change of the value. Raising an empty
  /// engine::Event does nothing, so the list needs no placeholder callback to be safe to raise.
  engine::Event<const BoxedValue&, const BoxedValue&> EventValueAsObjectChanged;

  /// The current value, boxed.
  virtual BoxedValue GetValueAsObject() const = 0;
};

}  // namespace common::variables
