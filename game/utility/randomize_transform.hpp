/// Gives an object a random local rotation each time it is enabled.
#pragma once

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/component.hpp"
#include "engine/core/vector.hpp"

namespace common::variables {

/// The local rotation becomes the Euler angles (x, y, z) in degrees, each drawn uniformly between
/// that axis's minimum and maximum (both included), in the order x, y, z.
class RandomizeTransform : public engine::Component {
 public:
  void onEnable() override;

  void setRange(engine::Vec3 minLocalRotation, engine::Vec3 maxLocalRotation) {
    _minLocalRotation = minLocalRotation;
    _maxLocalRotation = maxLocalRotation;
  }

  static void reflect(engine::TypeInfo<RandomizeTransform>& t);

 protected:
  engine::Vec3 _minLocalRotation;
  engine::Vec3 _maxLocalRotation;
};

}  // namespace common::variables
