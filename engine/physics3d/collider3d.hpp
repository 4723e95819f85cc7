/// The base of 3D colliders: sphere and box volumes that report overlaps with each other and
/// rest on the ground plane.
#pragma once

#include <optional>

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/component.hpp"
#include "engine/core/plane.hpp"
#include "engine/core/quaternion.hpp"
#include "engine/core/vector.hpp"

namespace engine::physics3d {

class Physics3D;
class RigidBody3D;

/// A collider moves with the `RigidBody3D` on its object or the nearest parent that has one.
/// Between colliders there is no push, only messages: contact begin / end when neither is a
/// trigger, trigger begin / end otherwise, for pairs where at least one side has a body.
class Collider3D : public Component {
 public:
  static void reflect(TypeInfo<Collider3D>& t);

  bool isTrigger = false;
  Vec3 center;              ///< in the object's local space (scaled with it)
  float bounciness = 0.3f;  ///< against the ground, 0..1
  float friction = 0.6f;    ///< against the ground

  /// The body this collider moves with, or null.
  RigidBody3D* attachedRigidbody() const;

  /// The shape in the world, as the last physics step (or `refresh`) saw it.
  struct WorldShape {
    bool box = false;
    Vec3 centre;
    float radius = 0;  // sphere
    Vec3 axes[3];      // box: unit axes
    Vec3 halfExtents;  // box
  };
  WorldShape worldShape() const;

  /// Distance along `ray` to the shape, or nothing.
  std::optional<float> raycast(const Ray& ray) const;
  /// The world point of the shape farthest along `direction` (unit).
  Vec3 support(Vec3 direction) const;

  /// The inertia of the shape for `mass` about its centre, along the object's local axes.
  virtual Vec3 inertia(float mass) const = 0;

  void onEnable() override;
  void onDisable() override;

 protected:
  virtual WorldShape computeShape() const = 0;

 private:
  friend class Physics3D;
  Physics3D* physics_ = nullptr;
  std::size_t index_ = 0;
};

}  // namespace engine::physics3d
