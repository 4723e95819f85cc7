/// A sphere volume for debris and 3D triggers.
#pragma once

#include "engine/physics3d/collider3d.hpp"

namespace engine::physics3d {

/// A ball of `radius` times the largest world scale of the object, at `center`.
class SphereCollider3D final : public Collider3D {
 public:
  static void reflect(TypeInfo<SphereCollider3D>& t);

  float radius = 0.5f;  ///< world units before scale, > 0

  Vec3 inertia(float mass) const override;

 protected:
  WorldShape computeShape() const override;
};

}  // namespace engine::physics3d
