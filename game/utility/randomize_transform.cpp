#include "game/utility/randomize_transform.hpp"

#include "engine/core/random.hpp"
#include "engine/core/transform.hpp"

namespace common::variables {

void RandomizeTransform::onEnable() {
  engine::Random& random = engine::Random::shared();
  // Separate statements: the draws must come in the order x, y, z.
  const float x = random.range(_minLocalRotation.x, _maxLocalRotation.x);
  const float y = random.range(_minLocalRotation.y, _maxLocalRotation.y);
  const float z = random.range(_minLocalRotation.z, _maxLocalRotation.z);
  transform().setLocalEulerAngles({x, y, z});
}

}  // namespace common::variables
