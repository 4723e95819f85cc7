/*
 * Keeps one Box2D revolute joint in line with the component's fields. Enabling repairs bad fields,
 * registers the hinge with Physics2D and tries to build the joint; while it is missing,
 * `Physics2D::beforeStep` tries again each step. A new connected body or anchor destroys and
 * rebuilds the joint, while motor and limit changes go to the live one. Fields hold degrees, Box2D
 * radians.
 */
#include "engine/physics2d/hinge_joint2d.hpp"

#include <cmath>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics2d/detail/box2d_util.hpp"
#include "engine/physics2d/physics2d.hpp"
#include "engine/physics2d/rigid_body2d.hpp"

namespace engine::physics2d {
namespace {
using detail::kDegToRad;
using detail::kRadToDeg;
using detail::toB2;
}  // namespace

HingeJoint2D::~HingeJoint2D() = default;

void HingeJoint2D::onEnable() {
  physics_ = &app().subsystem<Physics2D>();
  const std::string who = "HingeJoint2D on \"" + sceneObject().name() + "\": ";
  if (!limitsValid() || !std::isfinite(limits_.min) || !std::isfinite(limits_.max)) {
    Log::error(who + "limits.min must not exceed limits.max; the limits are not used");
    useLimits_ = false;
    // Back to 0..359, so that a later `setUseLimits(true)` finds a valid range.
    limits_ = {};
  }
  if (!(std::isfinite(motor_.maxMotorTorque) && motor_.maxMotorTorque >= 0)) {
    Log::error(who + "motor.maxMotorTorque must be 0 or more");
    motor_.maxMotorTorque = 0;
  }
  if (!std::isfinite(motor_.motorSpeed)) motor_.motorSpeed = 0;
  physics_->addJoint(*this);
  tryCreate();
}

void HingeJoint2D::onDisable() {
  destroyJoint();
  if (physics_) physics_->removeJoint(*this);
}

// `joint_` may already be null because Box2D destroyed the joint with one of its bodies
// (`Physics2D::jointDestroyed`); destroying it again would be an error.
void HingeJoint2D::destroyJoint() {
  if (joint_ && physics_) physics_->world().DestroyJoint(joint_);
  joint_ = nullptr;
}

void HingeJoint2D::tryCreate() {
  if (joint_ || !physics_ || !isActiveAndEnabled()) return;
  RigidBody2D* own = getComponent<RigidBody2D>();
  if (!own) {
    // Retried each step, so the flag keeps this to one error line.
    if (!reportedNoBody_)
      Log::error("HingeJoint2D on \"" + sceneObject().name() +
                 "\": needs a RigidBody2D on the same object");
    reportedNoBody_ = true;
    return;
  }
  if (!own->box2dBody()) return;  // made again once the body is back
  b2Body* other = nullptr;
  // `get()` alone can't tell a body never set from one since destroyed; without this test, losing
  // the connected body would pin the hinge to the world.
  if (connectedBody_.handle().generation != 0) {
    RigidBody2D* connected = connectedBody_.get();
    if (!connected || !connected->box2dBody()) return;  // a set body that is gone or off
    connected->pushTransform();
    other = connected->box2dBody();
  } else {
    other = physics_->groundBody();
  }
  // The anchors and the reference angle below are read from the Box2D bodies, so moved transforms
  // must reach them first.
  own->pushTransform();
  b2Body* body = own->box2dBody();
  const Vec3 scale = transform().lossyScale();
  b2RevoluteJointDef def;
  // Body A is the connected side, so that the joint angle is this body's turn.
  def.bodyA = other;
  def.bodyB = body;
  // Box2D bodies have no scale: anchor (0.5, 0) on an object scaled by 2 becomes (1, 0).
  def.localAnchorB = {anchor_.x * scale.x, anchor_.y * scale.y};
  if (autoConfigureConnectedAnchor_) {
    def.localAnchorA = other->GetLocalPoint(body->GetWorldPoint(def.localAnchorB));
    connectedAnchor_ = detail::fromB2(def.localAnchorA);
  } else {
    def.localAnchorA = toB2(connectedAnchor_);
  }
  // Makes the present pose angle 0: with this body at 90 degrees and the other at 30, the
  // reference is 60. Each rebuild therefore restarts the angle, and the limits count from the new
  // pose.
  def.referenceAngle = body->GetAngle() - other->GetAngle();
  def.enableLimit = useLimits_;
  def.lowerAngle = limits_.min * kDegToRad;
  def.upperAngle = limits_.max * kDegToRad;
  def.enableMotor = useMotor_;
  def.motorSpeed = motor_.motorSpeed * kDegToRad;
  def.maxMotorTorque = motor_.maxMotorTorque;
  def.collideConnected = enableCollision_;
  // Lets `Physics2D::jointDestroyed` find this hinge and clear `joint_`.
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  joint_ = static_cast<b2RevoluteJoint*>(physics_->world().CreateJoint(&def));
}

void HingeJoint2D::setConnectedBody(RigidBody2D* body) {
  connectedBody_ = body;
  destroyJoint();
  tryCreate();
}

void HingeJoint2D::setAnchor(Vec2 anchor) {
  anchor_ = anchor;
  destroyJoint();
  tryCreate();
}

void HingeJoint2D::setConnectedAnchor(Vec2 anchor) {
  connectedAnchor_ = anchor;
  // Otherwise `tryCreate()` would overwrite the given anchor.
  autoConfigureConnectedAnchor_ = false;
  destroyJoint();
  tryCreate();
}

void HingeJoint2D::setUseMotor(bool use) {
  useMotor_ = use;
  if (joint_) joint_->EnableMotor(use);
}

void HingeJoint2D::setMotor(JointMotor2D motor) {
  if (!(std::isfinite(motor.maxMotorTorque) && motor.maxMotorTorque >= 0) ||
      !std::isfinite(motor.motorSpeed)) {
    Log::error("HingeJoint2D on \"" + sceneObject().name() +
               "\": a motor needs a finite speed and a maximum torque of 0 or more");
    return;
  }
  motor_ = motor;
  if (!joint_) return;
  joint_->SetMotorSpeed(motor.motorSpeed * kDegToRad);
  joint_->SetMaxMotorTorque(motor.maxMotorTorque);
}

void HingeJoint2D::setUseLimits(bool use) {
  useLimits_ = use;
  if (joint_) joint_->EnableLimit(use);
}

void HingeJoint2D::setLimits(JointAngleLimits2D limits) {
  if (!(limits.min <= limits.max) || !std::isfinite(limits.min) || !std::isfinite(limits.max)) {
    Log::error("HingeJoint2D on \"" + sceneObject().name() +
               "\": limits.min must not exceed limits.max; the limits are not used");
    // `limits_` keeps its previous range, and limits stay off until `setUseLimits(true)`.
    setUseLimits(false);
    return;
  }
  limits_ = limits;
  if (joint_) joint_->SetLimits(limits.min * kDegToRad, limits.max * kDegToRad);
}

float HingeJoint2D::jointAngle() const {
  return joint_ ? joint_->GetJointAngle() * kRadToDeg : 0;
}

float HingeJoint2D::jointSpeed() const {
  return joint_ ? joint_->GetJointSpeed() * kRadToDeg : 0;
}

}  // namespace engine::physics2d
