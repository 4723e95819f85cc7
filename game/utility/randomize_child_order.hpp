/// Shuffles an object's children each time it is enabled.
#pragma once

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/component.hpp"

namespace common::variables {

/// For each position from the first to the last, the child then at that position moves to a
/// position drawn uniformly from all of them (from the shared generator); a child may move more
/// than once.
class RandomizeChildOrder : public engine::Component {
 public:
  void onEnable() override;

  static void reflect(engine::TypeInfo<RandomizeChildOrder>&);
};

}  // namespace common::variables
