#include "game/gameplay/hinge_controller.hpp"

#include <cmath>

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics2d/hinge_joint2d.hpp"

namespace project {

void HingeController::onStart() {
  hinge = getComponent<engine::physics2d::HingeJoint2D>();
  orgRot = transform().rotation().z;
  if (!hinge) {
    if (tryToClose)
      engine::Log::error("HingeController on \"" + sceneObject().name() +
                         "\": needs a HingeJoint2D on the same object; the door will not close");
    return;
  }
  if (tryToClose) hinge->setUseMotor(true);
}

void HingeController::onFrameTick() {
  if (!tryToClose || !hinge) return;
  const float d = transform().rotation().z - orgRot;
  const float sign = d >= 0 ? 1.f : -1.f;
  engine::physics2d::JointMotor2D motor = hinge->motor();
  // Our hinge turns its body counter-clockwise for a positive speed, which would swing a door
  // turned counter-clockwise further open: the speed points against the difference instead.
  motor.motorSpeed = -sign * (closeForce + std::abs(d) * closeDistMul);
  hinge->setMotor(motor);
}

}  // namespace project
