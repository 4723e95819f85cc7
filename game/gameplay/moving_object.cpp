/*
 * Moves a physics body back and forth on an endless tween sequence chosen at the start, and
 * separately spins the object when its animation type asks for it. The physics tick only measures
 * the resulting displacement; it does not drive the movement.
 */
#include "game/gameplay/moving_object.hpp"

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/quaternion.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics2d/rigid_body2d.hpp"
#include "engine/tween/shortcuts.hpp"

namespace project {

namespace tw = engine::tween;
using engine::Vec2;
using engine::Vec3;

void MovingObject::onStart() {
  rb = getComponent<engine::physics2d::RigidBody2D>();
  startPos = transform().position();
  // Measured from where the object starts, so the first tick does not report the whole way
  // from the origin as a move.
  lastPos = startPos;
  // Circle starts no tween here, so it gets by without a body.
  if (movement == MoveType::Circle) return;
  if (!rb) {
    engine::Log::error("MovingObject on \"" + sceneObject().name() +
                       "\": movement needs a RigidBody2D on the same object; it stays put");
    return;
  }
  if (movement == MoveType::PingPong)
    startPingPong(startPos);
  else
    startPingPongBounce(startPos);
}

void MovingObject::startPingPong(Vec3 p) {
  // The start is the middle of the path: from x = 5 with direction (1, 0) and distance 2 the stops
  // are 7, 5, 3, 5. Ending where it began lets the loop restart without a jump.
  const Vec2 at = p.xy(), offset = direction.xy() * distance;
  auto& body = *rb;
  moves_ = tw::TweenManager::of(app()).sequence();
  moves_.append(tw::bodyPosition(body, at + offset, speed).setEase(tw::Ease::OutSine))
      .append(tw::bodyPosition(body, at, speed).setEase(tw::Ease::InSine))
      .append(tw::bodyPosition(body, at - offset, speed).setEase(tw::Ease::OutSine))
      .append(tw::bodyPosition(body, at, speed).setEase(tw::Ease::InSine))
      .setLoops(-1, tw::LoopType::Restart)
      .setTarget(&body);
}

void MovingObject::startPingPongBounce(Vec3 p) {
  // Here the start is the midpoint too, but the object is first put at one end: x = 5 with
  // distance 2 runs between 3 and 7.
  const Vec3 from = p - direction * distance;
  transform().setPosition(from);
  rb->setPosition(from.xy());
  const Vec2 to = (from + direction * distance * 2).xy();
  auto& body = *rb;
  moves_ = tw::TweenManager::of(app()).sequence();
  moves_.append(tw::bodyPosition(body, to, speed).setEase(tw::Ease::OutBounce))
      .appendInterval(kBounceRest)
      .append(tw::bodyPosition(body, from.xy(), speed).setEase(tw::Ease::OutBounce))
      .appendInterval(kBounceRest)
      .setLoops(-1, tw::LoopType::Restart)
      .setTarget(&body);
}

void MovingObject::onPhysicsTick() {
  const Vec3 p = transform().position();
  // A displacement per physics tick, not a unit vector; zero while the object rests.
  lastDir = p.xy() - lastPos.xy();
  lastPos = p;
}

void MovingObject::onLateTick() {
  if (anim != AnimationTypes::Rotate) return;
  engine::Transform& t = transform();
  // Scaled by frame time, so 90 turns 1.8 degrees in a 0.02 s frame.
  const float degrees = rotateSpeed * app().time().deltaTime();
  t.setLocalRotation(t.localRotation() * engine::Quat::angleAxis(degrees, {0, 0, 1}));
}

}  // namespace project
