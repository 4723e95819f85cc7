/// A hinge (revolute joint) between this object's body and another body or a point of the world.
#pragma once

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/vector.hpp"

class b2RevoluteJoint;

namespace engine::physics2d {

class Physics2D;
class RigidBody2D;

/// A motor that drives the joint's speed with at most `maxMotorTorque`.
struct JointMotor2D {
  float motorSpeed = 0;          ///< degrees per second, counter-clockwise positive
  float maxMotorTorque = 10000;  ///< N·m, >= 0

  static void reflect(TypeInfo<JointMotor2D>& t);
};

/// Allowed range of the joint angle, degrees, min <= max.
struct JointAngleLimits2D {
  float min = 0;
  float max = 359;

  static void reflect(TypeInfo<JointAngleLimits2D>& t);
};

/// Needs a `RigidBody2D` on the same object. The joint angle is the turn of this body relative to
/// the connected body (or to the world) since the joint was made, in degrees; a positive motor
/// speed turns this body counter-clockwise. The joint is made when both bodies exist and is
/// remade if one of them is made again.
class HingeJoint2D final : public Component {
 public:
  ~HingeJoint2D() override;

  static void reflect(TypeInfo<HingeJoint2D>& t);

  /// The other body; null hinges this body to the world at `connectedAnchor`.
  RigidBody2D* connectedBody() const { return connectedBody_.get(); }
  void setConnectedBody(RigidBody2D* body);
  /// Anchor in this object's local space.
  Vec2 anchor() const { return anchor_; }
  void setAnchor(Vec2 anchor);
  /// Anchor in the connected body's local space, or in the world without one. Computed from
  /// `anchor` when `autoConfigureConnectedAnchor`.
  Vec2 connectedAnchor() const { return connectedAnchor_; }
  void setConnectedAnchor(Vec2 anchor);

  bool useMotor() const { return useMotor_; }
  void setUseMotor(bool use);
  JointMotor2D motor() const { return motor_; }
  /// A negative maximum torque is refused with an error line (0 is kept).
  void setMotor(JointMotor2D motor);

  bool useLimits() const { return useLimits_; }
  void setUseLimits(bool use);
  JointAngleLimits2D limits() const { return limits_; }
  /// Limits with min > max are refused with an error line (the limits are then not used).
  void setLimits(JointAngleLimits2D limits);

  /// Degrees; 0 while the joint does not exist.
  float jointAngle() const;
  /// Degrees per second.
  float jointSpeed() const;
  /// True while the Box2D joint exists.
  bool isConnected() const { return joint_ != nullptr; }

  void onEnable() override;
  void onDisable() override;

 private:
  friend class Physics2D;

  /// Makes the joint when both bodies exist; quiet when they do not yet.
  void tryCreate();
  void destroyJoint();
  bool limitsValid() const { return limits_.min <= limits_.max; }

  Physics2D* physics_ = nullptr;
  b2RevoluteJoint* joint_ = nullptr;
  std::size_t index_ = 0;  // in Physics2D::joints_
  bool reportedNoBody_ = false;

  Ref<RigidBody2D> connectedBody_;
  Vec2 anchor_;
  Vec2 connectedAnchor_;
  bool autoConfigureConnectedAnchor_ = true;
  bool useMotor_ = false;
  JointMotor2D motor_;
  bool useLimits_ = false;
  JointAngleLimits2D limits_;
  bool enableCollision_ = false;
};

}  // namespace engine::physics2d
