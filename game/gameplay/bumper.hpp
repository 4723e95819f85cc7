/// A round prop that kicks away whatever body touches it and punches its model's scale.
#pragma once

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/vector.hpp"
#include "engine/tween/tween.hpp"

namespace engine {
class Transform;
}

namespace project {

/// Sits on the object with the bumper's collider (usually static). Each contact that begins
/// with a collider whose own object has a `RigidBody2D` gives that body an impulse of
/// `bounceVel` straight away from the bumper's centre; colliders without a body are ignored.
class Bumper final : public engine::Component {
 public:
  /// Seconds of the scale punch on a hit.
  static constexpr float kPunchDuration = 0.25f;

  static void reflect(engine::TypeInfo<Bumper>& t);

  /// The kick's impulse (the dash forecast follows it).
  float bounceVelocity() const { return bounceVel; }

  void onStart() override;
  void onContactBegin(const engine::physics2d::Contact2D& contact) override;

 private:
  /// Impulse size (a speed, for bodies of mass 1).
  float bounceVel = 200;
  /// The visible part, punched on every hit; may be missing (then nothing punches).
  engine::Ref<engine::Transform> visuals;
  engine::Vec3 orgScale = engine::Vec3::one();
  engine::tween::Tween t;
};

}  // namespace project
