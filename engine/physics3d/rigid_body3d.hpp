/// A small 3D rigid body for debris: gravity, impulses, impulsive torque, a kinematic switch and
/// the ground plane.
#pragma once

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/component.hpp"
#include "engine/core/quaternion.hpp"
#include "engine/core/vector.hpp"

namespace engine::physics3d {

class Physics3D;

/// A kinematic body follows its transform (armour riding on a fighter); a dynamic one is
/// integrated each physics step and writes its pose to the transform. Switching kinematic off
/// lets it fall from where its transform puts it. Units: world units, seconds, kilograms,
/// radians per second for angular velocity (world axes).
class RigidBody3D final : public Component {
 public:
  static void reflect(TypeInfo<RigidBody3D>& t);

  /// Kilograms, > 0.
  float mass() const { return mass_; }
  void setMass(float mass);
  bool isKinematic() const { return isKinematic_; }
  void setIsKinematic(bool kinematic);
  bool useGravity = true;
  float drag = 0;             ///< linear damping, 1/s
  float angularDrag = 0.05f;  ///< angular damping, 1/s
  /// Spin is capped at this many radians per second (a hard hit on a light piece must not
  /// blur it).
  float maxAngularVelocity = 7;

  Vec3 velocity() const { return velocity_; }
  void setVelocity(Vec3 velocity);
  Vec3 angularVelocity() const { return angularVelocity_; }
  void setAngularVelocity(Vec3 radiansPerSecond);

  /// A change of momentum (kg·units/s) through the centre. Dynamic bodies only.
  void addImpulse(Vec3 impulse);
  /// A force in newtons over the next step.
  void addForce(Vec3 force);
  /// An impulsive torque (N·m·s): angular velocity changes by the inverse inertia times it.
  void addTorqueImpulse(Vec3 torque);
  /// A torque in N·m over the next step.
  void addTorque(Vec3 torque);

  /// Resting on the ground long enough to be left alone until something moves it.
  bool isSleeping() const { return sleeping_; }
  void wakeUp();

  void onEnable() override;
  void onDisable() override;

 private:
  friend class Physics3D;

  /// The inverse inertia in world axes applied to `v`.
  Vec3 applyInverseInertia(Vec3 v) const;
  void refreshInertia();

  Physics3D* physics_ = nullptr;
  std::size_t index_ = 0;

  float mass_ = 1;
  bool isKinematic_ = false;
  Vec3 velocity_;
  Vec3 angularVelocity_;
  Vec3 force_, torque_;
  Vec3 localInertia_{1.f / 6, 1.f / 6, 1.f / 6};  // kg·units², along the object's axes
  Vec3 syncedPosition_;
  Quat syncedRotation_;
  bool synced_ = false;
  bool sleeping_ = false;
  float restTime_ = 0;
};

}  // namespace engine::physics3d
