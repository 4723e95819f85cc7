/*
 * Moves children to random sibling positions on each enable, walking the positions in order, so a
 * move can change which child the next step picks up.
 */
#include "game/utility/randomize_child_order.hpp"

#include "engine/core/random.hpp"
#include "engine/core/transform.hpp"

namespace common::variables {

void RandomizeChildOrder::onEnable() {
  engine::Transform& parent = transform();
  const std::size_t count = parent.childCount();
  for (std::size_t i = 0; i < count; ++i) {
    engine::Transform& child = parent.child(i);
    child.setSiblingIndex(
        static_cast<std::size_t>(engine::Random::shared().range(0, static_cast<int>(count))));
  }
}

}  // namespace common::variables
