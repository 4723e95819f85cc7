/*
 * Picks an enemy's state by chance and by its distance to the player, then hands the resulting
 * impulse to EnemyController::move(). Decisions and movement run on the physics tick; the frame
 * tick counts down the pause after a touch and feeds the walk animation. Both stop once the
 * controller is dead.
 */
#include "game/gameplay/enemy_ai.hpp"

#include <algorithm>

#include "engine/core/application.hpp"
#include "engine/core/random.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics2d/rigid_body2d.hpp"
#include "game/gameplay/enemy_controller.hpp"
#include "game/gameplay/entity_visuals.hpp"
#include "game/gameplay/player_controller.hpp"
#include "game/utility/extensions.hpp"

namespace project {

using engine::Vec2;

void EnemyAi::onCreate() {
  behaviourOrg_ = behaviour;
}

void EnemyAi::onStart() {
  player = app().scenes().findObjectOfType<PlayerController>();
  controller = getComponent<EnemyController>();
  ignoreTimer_ = randomIgnoreDur();
}

Vec2 EnemyAi::lookInit(Vec2 dir) {
  lookDir_ = randStartRot ? engine::Random::shared().insideUnitCircle() : dir;
  return lookDir_;
}

float EnemyAi::randomIgnoreDur() const {
  return engine::Random::shared().range(touchedIgnoreDurRandMinMax.x, touchedIgnoreDurRandMinMax.y);
}

bool EnemyAi::decideOnAction(float likelyhood) const {
  // With a step of 0.02 s, a rate of 2 gives a chance of 0.04 per tick, so the wait averages half
  // a second.
  return engine::Random::shared().value() < app().time().fixedDeltaTime() * likelyhood;
}

EnemyAi::State EnemyAi::getRandomNeutralState() {
  return engine::Random::shared().value() < 0.5f ? State::Wander : State::Idle;
}

void EnemyAi::onFrameTick() {
  if (!controller || controller->dead()) return;
  // Counted before the Static check, so the pause after a touch also runs out while the enemy is
  // held still.
  ignoreTimer_ -= app().time().deltaTime();
  if (behaviour == Behaviour::Static) return;
  if (auto* v = controller->visuals()) {
    v->doAnimBool(v->walkHash(), state != State::Idle, false);
    v->setWalkSpd(controller->rb() ? controller->rb()->velocity().length() : 0.f);
  }
}

void EnemyAi::onPhysicsTick() {
  if (!controller || controller->dead()) return;
  Vec2 m;
  if (behaviour != Behaviour::Static) {
    auto& random = engine::Random::shared();
    if (state == State::Idle && decideOnAction(idleToWanderLikelyhood)) {
      // The point's length is kept as well as its direction: one at half the radius wanders with
      // half of wanderSpeed.
      lookDir_ = random.insideUnitCircle();
      state = State::Wander;
    }
    const Vec2 pos = transform().position().xy();
    const Vec2 toPlayer = player ? player->transform().position().xy() - pos : Vec2();
    const float dist = toPlayer.length();
    if (state == State::Wander) {
      if (decideOnAction(wanderToIdleLikelyhood)) state = State::Idle;
      lookDir_ = Extensions::Rotate(lookDir_, wanderRotSpd * (2 * random.value() - 1));
      m = lookDir_ * wanderSpeed;
    }
    if (state == State::Chase && player) {
      const auto& touching = player->touchingEnemies();
      const engine::Ref<EnemyController> self(controller.get());
      // Having reached the player, the enemy loses interest; ignoreTimer_ then bars a new chase
      // until it runs out.
      if (std::find(touching.begin(), touching.end(), self) != touching.end()) {
        ignoreTimer_ = randomIgnoreDur();
        state = getRandomNeutralState();
      }
      m = toPlayer.normalized() * chaseSpeed;
      if (dist >= chaseStopRange && decideOnAction(chaseStopLikelyhood))
        state = getRandomNeutralState();
    } else if (player && ignoreTimer_ <= 0 && dist <= chaseStartRange &&
               decideOnAction(chaseStartLikelyhood)) {
      // The chase impulse begins on the next tick; this one still uses the wander or idle
      // movement.
      state = State::Chase;
      if (auto* v = controller->visuals()) v->noticedPlayer();
    }
  }
  // Replaces whatever the state chose, for Static enemies too, so an enemy overlapping others can
  // work its way clear.
  if (!controller->collisionEnabled()) m = controller->collisionEscapeDir() * overlapResolveSpd;
  controller->move(m);
}

}  // namespace project
