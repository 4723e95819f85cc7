/// Drives a hinged prop (a swinging door) back to the rotation it started at.
#pragma once

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace engine::physics2d {
class HingeJoint2D;
}

namespace project {

/// Needs a `HingeJoint2D` on the same object. With `tryToClose` the hinge's motor runs every
/// frame toward the start rotation at `closeForce` plus `closeDistMul` per unit of difference;
/// the difference is taken between the z components of the rotation quaternions (the sine of
/// half the angle), not in degrees. The motor keeps its authored maximum torque, which is what
/// a body must beat to push the door open.
class HingeController final : public engine::Component {
 public:
  static void reflect(engine::TypeInfo<HingeController>& t);

  void onStart() override;
  void onFrameTick() override;

 private:
  bool tryToClose = false;
  /// Motor speed at the start rotation, degrees per second.
  float closeForce = 0;
  /// Extra motor speed per unit of quaternion difference.
  float closeDistMul = 1;

  engine::Ref<engine::physics2d::HingeJoint2D> hinge;
  float orgRot = 0;
};

}  // namespace project
