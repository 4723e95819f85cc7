/// What a 2D contact message carries: the two colliders and bodies, the points, the normals and
/// the relative velocity from before the solver ran.
#pragma once

#include <array>

#include "engine/core/ref.hpp"
#include "engine/core/vector.hpp"

namespace engine {
class SceneObject;
}

namespace engine::physics2d {

class Collider2D;
class RigidBody2D;

/// One point of a contact manifold, in world units.
struct ContactPoint2D {
  Vec2 point;          ///< where the shapes touch
  Vec2 normal;         ///< unit normal pointing from the other collider towards this one
  float separation{};  ///< negative when the shapes overlap
};

/// Seen from one side: `collider` is the receiving component's own collider. Refs read null once
/// their object is destroyed (a callback may destroy the other object while others still read
/// the contact). Begin messages carry the points; end messages carry none.
struct Contact2D {
  Ref<Collider2D> collider;
  Ref<Collider2D> otherCollider;
  Ref<RigidBody2D> rigidbody;       ///< null for a collider without a body
  Ref<RigidBody2D> otherRigidbody;  ///< null for a collider without a body
  /// This body's velocity minus the other's, in units per second, both as they were before the
  /// step's solver answered the contact.
  Vec2 relativeVelocity;
  int contactCount = 0;
  std::array<ContactPoint2D, 2> contacts{};

  /// The i-th point; a zero point when there is none.
  ContactPoint2D getContact(int i) const {
    return i >= 0 && i < contactCount ? contacts[static_cast<std::size_t>(i)] : ContactPoint2D{};
  }
  /// The object of the other collider, or null when it is gone.
  SceneObject* otherObject() const;
};

}  // namespace engine::physics2d
