/*
 * Keeps a body's motion state and passes it to the physics world, which does the integrating.
 * Velocity setters and impulses act at once, while forces and torques add up until the next step;
 * each accepted change wakes the body. Non-finite vectors are ignored, as are pushes on a
 * kinematic body. Clearing synced_ makes the next step take the transform as its starting pose.
 */
#include "engine/physics3d/rigid_body3d.hpp"

#include <cmath>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics3d/collider3d.hpp"
#include "engine/physics3d/physics3d.hpp"

namespace engine::physics3d {
namespace {
bool finite(Vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

void RigidBody3D::onEnable() {
  if (!(std::isfinite(mass_) && mass_ > 0)) {
    Log::error("RigidBody3D on \"" + sceneObject().name() + "\": mass must be above 0, got " +
               std::to_string(mass_));
    // Falls back to 1 because the step divides by the mass.
    mass_ = 1;
  }
  physics_ = &app().subsystem<Physics3D>();
  index_ = physics_->bodies_.size();
  physics_->bodies_.push_back(this);
  synced_ = false;
  refreshInertia();
}

void RigidBody3D::onDisable() {
  if (!physics_) return;
  auto& list = physics_->bodies_;
  if (index_ < list.size() && list[index_] == this) {
    list[index_] = list.back();
    list[index_]->index_ = index_;
    list.pop_back();
  }
}

void RigidBody3D::setMass(float mass) {
  if (!(std::isfinite(mass) && mass > 0)) {
    Log::error("RigidBody3D on \"" + sceneObject().name() + "\": mass must be above 0");
    return;
  }
  mass_ = mass;
  refreshInertia();
}

void RigidBody3D::setIsKinematic(bool kinematic) {
  if (kinematic == isKinematic_) return;
  isKinematic_ = kinematic;
  // Either way the transform is where the body is now (a piece let go where it hangs).
  synced_ = false;
  refreshInertia();
  wakeUp();
}

void RigidBody3D::refreshInertia() {
  // The first collider found stands for the whole body, so further colliders do not add to the
  // inertia.
  if (auto* c = sceneObject().getComponentInChildren<Collider3D>()) {
    localInertia_ = c->inertia(mass_);
  } else {
    const float i = 0.4f * mass_ * 0.25f;  // a ball of radius 0.5
    localInertia_ = {i, i, i};
  }
}

void RigidBody3D::setVelocity(Vec3 velocity) {
  if (!finite(velocity)) return;
  velocity_ = velocity;
  wakeUp();
}

void RigidBody3D::setAngularVelocity(Vec3 radiansPerSecond) {
  if (!finite(radiansPerSecond)) return;
  angularVelocity_ = radiansPerSecond;
  wakeUp();
}

void RigidBody3D::addImpulse(Vec3 impulse) {
  if (isKinematic_ || !finite(impulse)) return;
  velocity_ += impulse / mass_;
  wakeUp();
}

void RigidBody3D::addForce(Vec3 force) {
  if (isKinematic_ || !finite(force)) return;
  force_ += force;
  wakeUp();
}

void RigidBody3D::addTorqueImpulse(Vec3 torque) {
  if (isKinematic_ || !finite(torque)) return;
  angularVelocity_ += applyInverseInertia(torque);
  wakeUp();
}

void RigidBody3D::addTorque(Vec3 torque) {
  if (isKinematic_ || !finite(torque)) return;
  torque_ += torque;
  wakeUp();
}

void RigidBody3D::wakeUp() {
  sleeping_ = false;
  restTime_ = 0;
}

Vec3 RigidBody3D::applyInverseInertia(Vec3 v) const {
  const Quat q = transform().rotation();
  // Inertia is stored along the object's axes, so the vector is turned into them, divided per axis
  // and turned back to world axes. This needs every component of localInertia_ to be above zero,
  // which the shapes' lower limits provide.
  const Vec3 local = q.inverse() * v;
  return q * Vec3{local.x / localInertia_.x, local.y / localInertia_.y, local.z / localInertia_.z};
}

}  // namespace engine::physics3d
