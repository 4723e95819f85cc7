/// What a 3D contact message carries: the two colliders and bodies, a point, a normal and the
/// relative velocity.
#pragma once

#include "engine/core/ref.hpp"
#include "engine/core/vector.hpp"

namespace engine {
class SceneObject;
}

namespace engine::physics3d {

class Collider3D;
class RigidBody3D;

/// Seen from one side: `collider` is the receiving component's own. Refs read null once their
/// object is destroyed. End messages carry no point.
struct Contact3D {
  Ref<Collider3D> collider;
  Ref<Collider3D> otherCollider;
  Ref<RigidBody3D> rigidbody;       ///< null for a collider without a body
  Ref<RigidBody3D> otherRigidbody;  ///< null for a collider without a body
  Vec3 relativeVelocity;            ///< this body's velocity minus the other's, units/s
  Vec3 point;                       ///< a point where the shapes overlap (world)
  Vec3 normal;                      ///< unit normal from the other collider towards this one

  /// The object of the other collider, or null when it is gone.
  SceneObject* otherObject() const;
};

}  // namespace engine::physics3d
