/*
 * Kicks a touching body away from the bumper's centre and punches the visible model's scale. The
 * rest scale is recorded at start, and a new hit returns the model to it before punching again, so
 * quick hits do not add up to a lasting change in size.
 */
#include "game/gameplay/bumper.hpp"

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics2d/collider2d.hpp"
#include "engine/physics2d/contact2d.hpp"
#include "engine/physics2d/rigid_body2d.hpp"
#include "engine/tween/shortcuts.hpp"

namespace project {

namespace {
constexpr int kPunchVibrato = 10;
constexpr float kPunchElasticity = 1;
}  // namespace

void Bumper::onStart() {
  // Read before the first punch, since a scale taken in mid-punch would become the new rest size.
  if (visuals)
    orgScale = visuals->localScale();
  else
    engine::Log::error("Bumper on \"" + sceneObject().name() +
                       "\": visuals is not set; hits will not punch");
}

void Bumper::onContactBegin(const engine::physics2d::Contact2D& contact) {
  engine::physics2d::Collider2D* other = contact.otherCollider.get();
  auto* body =
      other ? other->sceneObject().getComponent<engine::physics2d::RigidBody2D>() : nullptr;
  if (!body) return;
  const engine::Vec3 dir = (body->transform().position() - transform().position()).normalized();
  // An impulse is divided by the mass: with bounceVel 200, a body of mass 2 gains a speed of 100.
  body->addImpulse(dir.xy() * bounceVel);

  if (!visuals) return;
  // A second hit restarts the punch from rest, not from wherever the first one had got to.
  if (t.isPlaying()) {
    t.kill(false);
    visuals->setLocalScale(orgScale);
  }
  t = engine::tween::punchScale(*visuals, engine::Vec3::one(), kPunchDuration, kPunchVibrato,
                                kPunchElasticity);
}

}  // namespace project
