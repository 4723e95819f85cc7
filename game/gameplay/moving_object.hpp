/// A platform or obstacle that moves back and forth along an axis, or spins in place.
#pragma once

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/vector.hpp"
#include "engine/tween/sequence.hpp"

namespace engine::physics2d {
class RigidBody2D;
}

namespace project {

/// The moves drive the `RigidBody2D` on the same object (kinematic, so that it pushes what it
/// meets); without one only the spin runs. The moves run on the physics clock for the object's
/// whole life, so freezes and slow motion hold them too.
class MovingObject final : public engine::Component {
 public:
  enum class MoveType { PingPong = 0, PingPongBounce = 1, Circle = 2 };
  enum class AnimationTypes { None = 0, Rotate = 1, RotateAndScale = 2 };

  /// Seconds the bounce pattern rests at each end.
  static constexpr float kBounceRest = 0.5f;

  static void reflect(engine::TypeInfo<MovingObject>& t);

  /// The movement (x, y) over the last physics tick, not normalised.
  engine::Vec2 GetMoveDir() const { return lastDir; }

  void onStart() override;
  void onPhysicsTick() override;
  void onLateTick() override;

 private:
  void startPingPong(engine::Vec3 p);
  void startPingPongBounce(engine::Vec3 p);

  MoveType movement = MoveType::PingPong;
  /// Axis of the move; x and y steer the tweens, z only shifts the bounce's start.
  engine::Vec3 direction;
  /// Seconds of each single move (larger is slower).
  float speed = 1;
  /// From the middle to each end, with a unit `direction`.
  float distance = 0;
  AnimationTypes anim = AnimationTypes::None;
  /// Degrees per second for `Rotate`.
  float rotateSpeed = 1;

  engine::Ref<engine::physics2d::RigidBody2D> rb;
  engine::Vec3 startPos;
  engine::Vec3 lastPos;
  engine::Vec2 lastDir;
  engine::tween::Sequence moves_;
};

}  // namespace project

ENGINE_ENUM_NAMES(project::MovingObject::MoveType,
                  {"PingPong", project::MovingObject::MoveType::PingPong},
                  {"PingPongBounce", project::MovingObject::MoveType::PingPongBounce},
                  {"Circle", project::MovingObject::MoveType::Circle});
ENGINE_ENUM_NAMES(project::MovingObject::AnimationTypes,
                  {"None", project::MovingObject::AnimationTypes::None},
                  {"Rotate", project::MovingObject::AnimationTypes::Rotate},
                  {"RotateAndScale", project::MovingObject::AnimationTypes::RotateAndScale});
