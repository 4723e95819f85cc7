// The 2D physics types that content files can name: what each reads from a file, the
// methods authored events may call, and the name it is registered under.
#include "engine/assets/reflect.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics2d/circle_collider2d.hpp"
#include "engine/physics2d/collider2d.hpp"
#include "engine/physics2d/detail/box2d_util.hpp"
#include "engine/physics2d/edge_collider2d.hpp"
#include "engine/physics2d/hinge_joint2d.hpp"
#include "engine/physics2d/physics2d.hpp"
#include "engine/physics2d/rigid_body2d.hpp"

namespace engine::physics2d {

using detail::fromB2;
using detail::isFinite;
using detail::kDegToRad;
using detail::kRadToDeg;
using detail::toB2;

// Ties the keys a content file may use for the 2D physics components to the members that hold
// them, then enters the components in the type registry. Each reflect() chains pairs of key and
// member pointer; the circle and edge colliders first take in the shared keys through
// base<Collider2D>(). registerPhysics2DTypes() adds the component types by name and then calls the
// content installer of Physics2D. The keys are plain strings, so renaming a member leaves content
// readable, while changing a key cuts off the files that use it.
void CircleCollider2D::reflect(TypeInfo<CircleCollider2D>& t) {
  t.base<Collider2D>().field("radius", &CircleCollider2D::radius_);
}

void Collider2D::reflect(TypeInfo<Collider2D>& t) {
  t.field("isTrigger", &Collider2D::isTrigger_)
      .field("offset", &Collider2D::offset_)
      .field("density", &Collider2D::density_)
      .field("friction", &Collider2D::friction_)
      .field("bounciness", &Collider2D::bounciness_);
}

void EdgeCollider2D::reflect(TypeInfo<EdgeCollider2D>& t) {
  t.base<Collider2D>()
      .field("points", &EdgeCollider2D::points_)
      .field("edgeRadius", &EdgeCollider2D::edgeRadius_);
}

void JointMotor2D::reflect(TypeInfo<JointMotor2D>& t) {
  t.field("motorSpeed", &JointMotor2D::motorSpeed)
      .field("maxMotorTorque", &JointMotor2D::maxMotorTorque);
}

void JointAngleLimits2D::reflect(TypeInfo<JointAngleLimits2D>& t) {
  t.field("min", &JointAngleLimits2D::min).field("max", &JointAngleLimits2D::max);
}

void HingeJoint2D::reflect(TypeInfo<HingeJoint2D>& t) {
  t.field("connectedBody", &HingeJoint2D::connectedBody_)
      .field("anchor", &HingeJoint2D::anchor_)
      .field("connectedAnchor", &HingeJoint2D::connectedAnchor_)
      .field("autoConfigureConnectedAnchor", &HingeJoint2D::autoConfigureConnectedAnchor_)
      .field("useMotor", &HingeJoint2D::useMotor_)
      .field("motor", &HingeJoint2D::motor_)
      .field("useLimits", &HingeJoint2D::useLimits_)
      .field("limits", &HingeJoint2D::limits_)
      .field("enableCollision", &HingeJoint2D::enableCollision_);
}

// The keys lead to the members themselves, not to the setters, so the checks in setMass() or
// setLinearDrag() do not see these values. ensureBody() checks them when it builds the body: a
// mass of -2 read from a file becomes 1 there, with an error line.
void RigidBody2D::reflect(TypeInfo<RigidBody2D>& t) {
  t.field("bodyType", &RigidBody2D::bodyType_)
      .field("mass", &RigidBody2D::mass_)
      .field("useAutoMass", &RigidBody2D::useAutoMass_)
      .field("linearDrag", &RigidBody2D::linearDrag_)
      .field("angularDrag", &RigidBody2D::angularDrag_)
      .field("gravityScale", &RigidBody2D::gravityScale_)
      .field("freezeRotation", &RigidBody2D::freezeRotation_)
      .field("isBullet", &RigidBody2D::isBullet_)
      .field("sleepingAllowed", &RigidBody2D::sleepingAllowed_)
      .field("velocity", &RigidBody2D::velocity_)
      .field("angularVelocity", &RigidBody2D::angularVelocity_);
}

}  // namespace engine::physics2d

namespace engine {

// Collider2D, JointMotor2D and JointAngleLimits2D get no name of their own here: the first
// contributes through base<Collider2D>(), the other two as the motor and limits of a hinge.
void registerPhysics2DTypes(TypeRegistry& registry) {
  registry.add<engine::physics2d::CircleCollider2D>("CircleCollider2D");
  registry.add<engine::physics2d::EdgeCollider2D>("EdgeCollider2D");
  registry.add<engine::physics2d::HingeJoint2D>("HingeJoint2D");
  registry.add<engine::physics2d::RigidBody2D>("RigidBody2D");
  physics2d::Physics2D::registerContentInstaller();
}

}  // namespace engine
