/// A 2D rigid body over Box2D: the simulated pose and motion of a scene object on the playfield.
#pragma once

#include <cstdint>

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/component.hpp"
#include "engine/core/quaternion.hpp"
#include "engine/core/vector.hpp"

class b2Body;

namespace engine {
class Transform;
}

namespace engine::physics2d {

class Collider2D;
class Physics2D;

enum class BodyType2D { Dynamic, Kinematic, Static };

/// Colliders on this object and its children attach to it. The body is made when the component
/// is enabled and removed when it is disabled. After each physics step a dynamic or kinematic
/// body writes its pose to the transform (x, y and the turn about z; z and any tilt are kept); a
/// transform moved by code is pushed to the body before the next step.
///
/// Units: world units (metres), seconds, degrees; mass in kilograms. With the default mass of 1
/// an impulse is a change of velocity.
class RigidBody2D final : public Component {
 public:
  RigidBody2D() = default;
  ~RigidBody2D() override;

  static void reflect(TypeInfo<RigidBody2D>& t);

  BodyType2D bodyType() const { return bodyType_; }
  void setBodyType(BodyType2D type);
  bool isKinematic() const { return bodyType_ == BodyType2D::Kinematic; }
  /// Kinematic (true) or dynamic (false).
  void setIsKinematic(bool kinematic);

  /// World position of the body's origin (the object's x and y).
  Vec2 position() const;
  /// Teleports the body and its transform at once (no sweep: it does not push others).
  void setPosition(Vec2 position);
  /// Turn about z in degrees.
  float rotation() const;
  void setRotation(float degrees);

  /// Units per second.
  Vec2 velocity() const;
  void setVelocity(Vec2 velocity);
  /// Degrees per second, counter-clockwise positive.
  float angularVelocity() const;
  void setAngularVelocity(float degreesPerSecond);
  float speed() const { return velocity().length(); }

  /// Linear damping, 1/seconds (Box2D's linear damping).
  float linearDrag() const { return linearDrag_; }
  void setLinearDrag(float drag);
  /// Angular damping, 1/seconds.
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float drag);
  /// Multiplies the world's gravity for this body.
  float gravityScale() const { return gravityScale_; }
  void setGravityScale(float scale);

  /// Kilograms. Set (default 1) unless `useAutoMass`, in which case the colliders' density times
  /// their area gives it.
  float mass() const;
  /// A value of 0 or less is refused with an error line.
  void setMass(float mass);
  bool useAutoMass() const { return useAutoMass_; }
  void setUseAutoMass(bool automatic);

  bool freezeRotation() const { return freezeRotation_; }
  void setFreezeRotation(bool freeze);
  /// Continuous collision against other moving bodies (Box2D bullet); costs more.
  bool isBullet() const { return isBullet_; }
  void setIsBullet(bool bullet);
  /// Whether a resting body may fall asleep (default false: fighters must always answer).
  bool sleepingAllowed() const { return sleepingAllowed_; }
  void setSleepingAllowed(bool allowed);
  bool isAwake() const;
  void wakeUp();

  /// An instant change of momentum (kg·units/s) through the centre of mass. Dynamic bodies only.
  void addImpulse(Vec2 impulse);
  /// An impulse applied at a world point (it may also spin the body).
  void addImpulseAtPosition(Vec2 impulse, Vec2 worldPoint);
  /// A force in newtons acting through the next physics step.
  void addForce(Vec2 force);
  /// A torque in N·m acting through the next physics step.
  void addTorque(float torque);
  /// An instant change of angular momentum (kg·units²/s).
  void addAngularImpulse(float impulse);

  /// Moves the body to `position` over the next physics step. A kinematic body sweeps there with
  /// the matching velocity, so that it pushes dynamic bodies on its way (tweened platforms); a
  /// dynamic body is placed there. The last call before the step wins.
  void movePosition(Vec2 position);
  /// The same for the turn about z, in degrees.
  void moveRotation(float degrees);

  /// The Box2D body while the component is enabled, else null.
  b2Body* box2dBody() const { return body_; }

  void onEnable() override;
  void onDisable() override;

 private:
  friend class Physics2D;
  friend class Collider2D;
  friend class HingeJoint2D;

  /// Makes the b2Body if it does not exist yet (colliders enabled before their body ask).
  b2Body* ensureBody();
  void destroyBody();
  /// Whether colliders should attach to this body rather than stand on their own.
  bool acceptsColliders() const;
  void refreshMass();
  void pushTransform();
  void takeTilt(const Quat& rotation);
  void pullTransform();
  void applyPendingMove(float step);
  void finishPendingMove();

  // Ahead of the hot lines (filling what their alignment would leave empty).
  Physics2D* physics_ = nullptr;
  std::size_t index_ = 0;  // in Physics2D::bodies_
  std::vector<Collider2D*> colliders_;
  float mass_ = 1;
  float linearDrag_ = 0;

  // What the steps read and write, in one line of the cache: the passes over a thousand bodies
  // compete with Box2D's own data for it. (The velocity before the solver is kept by Physics2D.)
  alignas(64) b2Body* body_ = nullptr;
  Transform* transform_ = nullptr;  // ours for life; kept to spare the sync a lookup per step
  // The root transform's stamp when it last matched the synced pose: while it holds, the
  // transform has not been touched since and there is nothing to compare.
  static constexpr std::uint64_t kNoStamp = ~0ull;
  std::uint64_t syncedStamp_ = kNoStamp;
  // The pose last exchanged with the transform: a difference means code moved the transform.
  Vec3 syncedPosition_;
  float syncedAngle_ = 0;  // radians
  Quat syncedRotation_;
  BodyType2D bodyType_ = BodyType2D::Dynamic;
  bool hasMovePosition_ = false, hasMoveRotation_ = false, moveActive_ = false;
  bool tilted_ = false;

  // The object's rotation with its turn about z taken out (a tilted model); identity for most.
  Quat tilt_;

  bool useAutoMass_ = false;
  float angularDrag_ = 0.05f;
  float gravityScale_ = 1;
  bool freezeRotation_ = false;
  bool isBullet_ = false;
  bool sleepingAllowed_ = false;
  Vec2 velocity_;              // authored start velocity, and the value while there is no body
  float angularVelocity_ = 0;  // degrees per second

  Vec2 movePosition_;
  float moveAngle_ = 0;  // radians
  Vec2 velocityBeforeMove_;
  float angularVelocityBeforeMove_ = 0;
  bool tearingDown_ = false;
};

}  // namespace engine::physics2d

ENGINE_ENUM_NAMES(engine::physics2d::BodyType2D,
                  {"Dynamic", engine::physics2d::BodyType2D::Dynamic},
                  {"Kinematic", engine::physics2d::BodyType2D::Kinematic},
                  {"Static", engine::physics2d::BodyType2D::Static});
