#include "game/gameplay/enemy_controller.hpp"

#include "engine/core/application.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics2d/circle_collider2d.hpp"
#include "engine/physics2d/rigid_body2d.hpp"
#include "game/feel/hit_stop.hpp"
#include "game/feel/screen_shake.hpp"
#include "game/gameplay/entity_visuals.hpp"
#include "game/gameplay/player_controller.hpp"
#include "game/gameplay/wait_and_do.hpp"
#include "game/ui/ui_manager.hpp"

namespace project {

using engine::Vec2;

void EnemyController::reflect(engine::TypeInfo<EnemyController>& t) {
  t.field("progressWeight", &EnemyController::progressWeight)
      .field("killeable", &EnemyController::killeable)
      .field("killMinReqSpd", &EnemyController::killMinReqSpd)
      .field("deathDelay", &EnemyController::deathDelay)
      .field("deathDelayExtraFade", &EnemyController::deathDelayExtraFade)
      .field("maxVelocity", &EnemyController::maxVelocity);
}

void EnemyController::onCreate() {
  rb_ = getComponent<engine::physics2d::RigidBody2D>();
  coll_ = getComponent<engine::physics2d::CircleCollider2D>();
  visuals_ = getComponent<EntityVisuals>();
  auto& scenes = app().scenes();
  hitStop = scenes.findObjectOfType<HitStop>();
  shake = scenes.findObjectOfType<ScreenShake>();
  ui = scenes.findObjectOfType<ui::UIManager>();
  player = scenes.findObjectOfType<PlayerController>();
  killeableCurr = killeable;
}

void EnemyController::onPhysicsTick() {
  if (!rb_) return;
  const Vec2 v = rb_->velocity();
  if (v.length() > maxVelocity) rb_->setVelocity(v.normalized() * maxVelocity);
  lastPos = rb_->position();
  lastVel = rb_->velocity();
}

void EnemyController::receiveCollision(const engine::physics2d::Contact2D* /*collision*/) {
  if (dead_ || !player) return;
  if (player->inSlash() && killeableCurr && player->lastVel().length() > killMinReqSpd)
    processSlash();
}

void EnemyController::processSlash() {
  dead_ = true;
  if (coll_) coll_->setEnabled(false);
  ignoreCollision();
  player->ignoreCollision();
  const int combo = ui ? ui->didSlash(transform().position()) : 1;
  player->receiveKill();
  if (visuals_) {
    visuals_->slashed(combo - 1);
    visuals_->hitBlinkAndScale(true);
  }
  if (player->visuals()) player->visuals()->hitBlinkAndScale(false);
  const float s = 1 + 0.125f * static_cast<float>(combo - 1);
  if (hitStop) hitStop->Stop(s * 0.0333f);
  const Vec2 d = (transform().position() - player->transform().position()).xy().normalized();
  if (shake) shake->AddShake(d, s * 0.25f, 1, 1000);
  startRoutine(WaitAndDo(deathDelay, [this] {
    if (visuals_) {
      visuals_->doAnimBool(visuals_->deathHash(), true, true);
      visuals_->fadeAndDestroy(deathDelayExtraFade);
    } else {
      app().destroy(sceneObject());
    }
  }));
}

void EnemyController::ignoreCollision() {
  if (!rb_) return;
  rb_->setPosition(lastPos);
  rb_->setVelocity(lastVel);
}

}  // namespace project
