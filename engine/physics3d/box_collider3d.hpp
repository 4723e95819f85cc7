/// A box volume for debris (armour plates, sliced parts) and 3D triggers.
#pragma once

#include "engine/physics3d/collider3d.hpp"

namespace engine::physics3d {

/// A box of `size` times the object's world scale, centred at `center` and turned with it.
class BoxCollider3D final : public Collider3D {
 public:
  static void reflect(TypeInfo<BoxCollider3D>& t);

  Vec3 size{1, 1, 1};  ///< world units before scale, each > 0

  Vec3 inertia(float mass) const override;

 protected:
  WorldShape computeShape() const override;
};

}  // namespace engine::physics3d
