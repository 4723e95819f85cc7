/*
 * Carries out the player's moves and deals with what they run into. Dashes turn into impulses on
 * the body, usually asked for by PlayerInput, and the frame tick ends the slash once the body has
 * slowed down. Each physics tick stores position and velocity, and reflections, rewinds and
 * contact handling work from that stored state because a collision may already have changed the
 * live one. Contacts go to the enemy or to the visuals, and then to the input, which may answer a
 * wall with the next dash of a drawn path.
 */
#include "game/gameplay/player_controller.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics2d/collider2d.hpp"
#include "engine/physics2d/contact2d.hpp"
#include "engine/physics2d/rigid_body2d.hpp"
#include "engine/render/renderer.hpp"
#include "game/audio/sound_cue.hpp"
#include "game/gameplay/enemy_controller.hpp"
#include "game/gameplay/entity_visuals.hpp"
#include "game/gameplay/player_input.hpp"
#include "game/gameplay/player_visuals.hpp"

namespace project {

using engine::Vec2;

namespace {
// The collider hit may sit on a child of the enemy, so the search goes up through the parents;
// null means a wall or other object.
EnemyController* enemyOf(const engine::physics2d::Contact2D& contact) {
  engine::SceneObject* other = contact.otherObject();
  return other ? other->getComponentInParent<EnemyController>() : nullptr;
}
bool finite(Vec2 v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}
}  // namespace

void PlayerController::onCreate() {
  heartsLeft_ = std::max<std::int32_t>(1, hearts);
}

void PlayerController::onStart() {
  rb_ = getComponent<engine::physics2d::RigidBody2D>();
  coll_ = getComponent<engine::physics2d::Collider2D>();
  vis_ = getComponent<PlayerVisuals>();
  visuals_ = getComponent<EntityVisuals>();
  input_ = getComponent<PlayerInput>();
  // PlayerInput overwrites maxVelocity for each leg of a drawn path and restores it from this
  // copy.
  maxVelocityOrg_ = maxVelocity;
  if (!rb_)
    engine::Log::error("PlayerController on \"" + sceneObject().name() +
                       "\": no RigidBody2D; the player cannot dash");
}

void PlayerController::dashMove(Vec2 dir, float speed) {
  inSlash_ = true;
  if (input_ && input_->isActiveAndEnabled()) ++playerDashes_;
  project::audio::cue("dash");
  if (visuals_) {
    visuals_->doAnimTrig(visuals_->dashTrigHash(), false);
    visuals_->doAnimBool(visuals_->dashHash(), true, false);
  }
  if (vis_) vis_->doDash(true);
  if (rb_) {
    // At 10 units per second with a share of 0.5, a dash of 20 straight ahead gives 25. The cap
    // only applies at the next physics tick.
    rb_->setVelocity(rb_->velocity() * keptVelocity);
    // A bad direction or speed must never reach the body as NaN.
    const Vec2 impulse = dir * speed;
    if (finite(impulse)) rb_->addImpulse(impulse);
  }
  if (visuals_) visuals_->look({dir.x, dir.y, 0}, true);
  slashLastId_ = 2;
  // Refreshed at once, so that a rewind or reflection before the next physics tick uses the dash
  // and not the velocity before it.
  if (rb_) lastVel_ = rb_->velocity();
  // A copy: the enemies may change the list while they answer.
  const auto touching = touchingEnemies_;
  // Enemies already in touch cause no new contact begin, so they are told here, with null for the
  // missing contact.
  for (const auto& enemy : touching)
    if (enemy && !enemy->dead()) enemy->receiveCollision(nullptr);
}

void PlayerController::dashMoveAccurate(Vec2 dir) {
  // Under linear drag a body coasts about speed / drag, so 3 units at drag 4 need a speed of 12.
  // Kept velocity comes on top.
  dashMove(dir.normalized(), dir.length() * (rb_ ? rb_->linearDrag() : 0));
}

void PlayerController::reflectCollision(Vec2 normal, float strength) {
  if (!rb_) return;
  // With lastVel_ (3, -4) and normal (0, 1) the dot product is -4, which gives (3, 4). The normal
  // must have unit length.
  const Vec2 reflected = lastVel_ - normal * (2 * Vec2::dot(lastVel_, normal));
  const Vec2 impulse = reflected * strength;
  if (finite(impulse)) rb_->addImpulse(impulse);
}

void PlayerController::receiveKill() {
  if (rb_) {
    const float speed = rb_->speed();
    // With a gain of 5 and a range of 5 to 10, speed 2 rises to 7 and 8 to 10; 20 would fall to
    // 10, so d is negative and nothing is added.
    const float target = std::clamp(speed + killVelocityGainFlat, killVelocityKeepMinMax.x,
                                    killVelocityKeepMinMax.y);
    const float d = target - speed;
    if (d > std::numeric_limits<float>::denorm_min())
      rb_->addImpulse(rb_->velocity().normalized() * d);
  }
  std::int32_t trigger = 0;
  // Slash 2 alternates with a random 1 or 3. The id advances even without visuals.
  if (slashLastId_ == 2) {
    const bool third = engine::Random::shared().range(0, 2) == 1;
    slashLastId_ = third ? 3 : 1;
    trigger = visuals_ ? (third ? visuals_->slash3Hash() : visuals_->slash1Hash()) : 0;
  } else {
    slashLastId_ = 2;
    trigger = visuals_ ? visuals_->slash2Hash() : 0;
  }
  if (visuals_) visuals_->doAnimTrig(trigger, false);
  if (vis_) vis_->doSlash();
}

void PlayerController::ignoreCollision() {
  if (!rb_) return;
  engine::Vec3 p = transform().position();
  transform().setPosition({p.x, p.y, 0});
  rb_->setPosition(lastPos_);
  rb_->setVelocity(lastVel_);
}

void PlayerController::noClip(bool active) {
  if (coll_) coll_->setEnabled(!active);
  if (input_) input_->setEnabled(!active);
}

bool PlayerController::noClipped() const {
  return coll_ && !coll_->enabled();
}

bool PlayerController::hurt() {
  // The collider's state is the no-clip flag, so without a collider this check never blocks a hit.
  if (graceLeft_ > 0 || heartsLeft_ <= 0 || noClipped()) return false;
  --heartsLeft_;
  graceLeft_ = hurtGrace;
  if (visuals_) visuals_->hitBlinkAndScale(heartsLeft_ == 0);
  return true;
}

void PlayerController::setHearts(std::int32_t count) {
  hearts = std::max<std::int32_t>(1, count);
  heartsLeft_ = hearts;
}

void PlayerController::onPhysicsTick() {
  if (!rb_) return;
  const Vec2 v = rb_->velocity();
  // Capped before it is stored, so lastVel_ holds the limited velocity.
  if (v.length() > maxVelocity) rb_->setVelocity(v.normalized() * maxVelocity);
  lastPos_ = rb_->position();
  lastVel_ = rb_->velocity();
}

void PlayerController::onFrameTick() {
  // Runs once more when the time drops to zero or below, which leaves the model shown.
  if (graceLeft_ > 0) {
    graceLeft_ -= app().time().deltaTime();
    // The blink: the model shows and hides every half period until the grace time is over.
    const bool shown = graceLeft_ <= 0 || std::fmod(graceLeft_, blinkPeriod) < blinkPeriod / 2;
    if (engine::Transform* model = visuals_ ? visuals_->model() : nullptr)
      for (auto* r : model->sceneObject().getComponentsInChildren<engine::render::Renderer>(true))
        r->setEnabled(shown);
  }
  if (!rb_) return;
  if (inSlash_ && rb_->speed() <= stopSlashVelocity) {
    inSlash_ = false;
    if (visuals_) visuals_->doAnimBool(visuals_->dashHash(), false, false);
    if (vis_) vis_->doDash(false);
  }
  if (inSlash_ && visuals_) {
    const Vec2 dir = rb_->velocity().normalized();
    visuals_->look({dir.x, dir.y, 0}, false);
  }
}

void PlayerController::onContactBegin(const engine::physics2d::Contact2D& contact) {
  EnemyController* enemy = enemyOf(contact);
  if (enemy) {
    enemy->receiveCollision(&contact);
    touchingEnemies_.emplace_back(enemy);
  } else if (vis_) {
    // Must come before the input's turn: a dash started there overwrites lastVel_, the velocity of
    // the impact.
    vis_->receiveColl(&contact, lastVel_);
  }
  if (input_) input_->collided(enemy);
}

void PlayerController::onContactEnd(const engine::physics2d::Contact2D& contact) {
  EnemyController* enemy = enemyOf(contact);
  if (!enemy) return;
  auto it = std::find_if(touchingEnemies_.begin(), touchingEnemies_.end(),
                         [enemy](const auto& e) { return e.get() == enemy; });
  // Removes one entry per ended contact, so an enemy listed twice stays until its second contact
  // ends.
  if (it != touchingEnemies_.end()) touchingEnemies_.erase(it);
}

}  // namespace project
