/// The base of 2D colliders: a shape on a scene object that touches other shapes.
#pragma once

#include <vector>

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/component.hpp"
#include "engine/core/quaternion.hpp"
#include "engine/core/vector.hpp"

class b2Body;
class b2Fixture;

namespace engine {
class Transform;
}

namespace engine::physics2d {

class Physics2D;
class RigidBody2D;

/// A collider attaches to the `RigidBody2D` on its object or the nearest parent that has one;
/// without one it is static and stays where its transform puts it (moving the transform moves
/// it). Switching the component off ends its contacts; switching it on lets them begin again.
/// A trigger (sensor) collider reports `onTriggerBegin` / `onTriggerEnd` and pushes nothing.
class Collider2D : public Component {
 public:
  ~Collider2D() override;

  static void reflect(TypeInfo<Collider2D>& t);

  bool isTrigger() const { return isTrigger_; }
  void setIsTrigger(bool trigger);
  /// Shape offset in the object's local space (scaled with it).
  Vec2 offset() const { return offset_; }
  void setOffset(Vec2 offset);
  /// kg per square unit; gives the body's mass when it uses automatic mass.
  float density() const { return density_; }
  void setDensity(float density);
  float friction() const { return friction_; }
  void setFriction(float friction);
  /// Restitution, 0 (no bounce) to 1.
  float bounciness() const { return bounciness_; }
  void setBounciness(float bounciness);

  /// The body this collider moves with, or null for a static collider.
  RigidBody2D* attachedRigidbody() const { return rigidbody_; }
  /// True while the collider takes part in the world (enabled, with a valid shape).
  bool isInWorld() const { return !fixtures_.empty(); }
  /// Whether the world point lies inside the shape (edges have no inside).
  bool overlapPoint(Vec2 point) const;

  /// Rebuilds the shape from the current fields and transform (a child collider that moved
  /// relative to its body needs this; scale changes are picked up by themselves).
  void refresh();

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 protected:
  /// One piece of a collider's shape, in world space: a circle, a single two-sided segment, or a
  /// one-sided chain of segments (open, or closed into a loop), with a radius.
  struct Shape {
    bool chain = false;
    bool segment = false;  // points[0] to points[1]
    bool loop = false;
    Vec2 centre;
    std::vector<Vec2> points;  // a chain's corners, each more than Box2D's slop from the next
    float radius = 0;
  };
  /// The shape pieces for the current fields and transform; empty (after an error line) when the
  /// fields describe no valid shape.
  virtual void buildShapes(std::vector<Shape>& out) = 0;
  /// Rebuilds the shape when the collider is in the world.
  void shapeChanged();

 private:
  friend class Physics2D;
  friend class RigidBody2D;

  void attach();
  void detach();
  /// Updates the fixtures' shapes in place when the pieces keep their kinds, else rebuilds them.
  void reshape();
  void syncStaticBody();

  Physics2D* physics_ = nullptr;
  const Transform* transform_ = nullptr;  // ours for life; spares the per-step scale check a call
  RigidBody2D* rigidbody_ = nullptr;
  b2Body* body_ = nullptr;     // the attached body's, or ownBody_
  b2Body* ownBody_ = nullptr;  // static body of a collider without a RigidBody2D
  std::vector<b2Fixture*> fixtures_;
  std::size_t index_ = 0;  // in Physics2D::colliders_ (every enabled collider)
  bool registered_ = false;
  Vec3 syncedScale_;
  Vec3 syncedPosition_;  // static colliders: the pose last given to ownBody_
  Quat syncedRotation_;
  int ignoredPairs_ = 0;  // pairs set by Physics2D::ignoreCollision

  bool isTrigger_ = false;
  Vec2 offset_;
  float density_ = 1;
  float friction_ = 0.4f;
  float bounciness_ = 0;
};

}  // namespace engine::physics2d
