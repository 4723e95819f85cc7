/*
 * Carries an enemy from spawn protection through its contacts with the player to its death or
 * split. A protected enemy waits on the spawning layer and returns to its own layer once the
 * protection has ended and it overlaps nothing. receiveCollision() sorts a touch into a slash, a
 * block or a punch, using velocities recorded on the physics tick; a slash goes to processSlash(),
 * which schedules deathStep() for a kill. On a boss, accessories take slashes from the sides they
 * cover. The level's manager, UI and feedback objects are optional.
 */
#include "game/gameplay/enemy_controller.hpp"

#include <algorithm>
#include <string>

#include "engine/assets/scene_reader.hpp"
#include "engine/assets/template.hpp"
#include "engine/core/application.hpp"
#include "engine/core/layers.hpp"
#include "engine/core/log.hpp"
#include "engine/core/quaternion.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics2d/circle_collider2d.hpp"
#include "engine/physics2d/physics2d.hpp"
#include "engine/physics2d/rigid_body2d.hpp"
#include "engine/physics3d/rigid_body3d.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "game/audio/sound_cue.hpp"
#include "game/feel/haptic_event.hpp"
#include "game/feel/hit_stop.hpp"
#include "game/feel/screen_shake.hpp"
#include "game/gameplay/enemy_ai.hpp"
#include "game/gameplay/enemy_manager.hpp"
#include "game/gameplay/entity_visuals.hpp"
#include "game/gameplay/game_manager.hpp"
#include "game/gameplay/player_controller.hpp"
#include "game/gameplay/player_visuals.hpp"
#include "game/gameplay/room.hpp"
#include "game/gameplay/wait_and_do.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/utility/extensions.hpp"

namespace project {

using engine::Vec2;
using engine::Vec3;

namespace {

// Whether `tmpl` makes an enemy this game can drive; says why once when it does not.
bool checkEnemyTemplate(const engine::Ref<engine::Template>& tmpl, const std::string& who,
                        const char* field) {
  // Tests that the reference is set; a template whose object lacks an EnemyController is found out
  // later, in spawn().
  if (!tmpl) {
    engine::Log::error(who + field + " is not set; it is skipped");
    return false;
  }
  return true;
}

}  // namespace

void EnemyController::Accessory::init() {
  rb = go ? go->getComponent<engine::physics3d::RigidBody3D>() : nullptr;
  mr = go ? go->getComponent<engine::render::MeshRenderer>() : nullptr;
}

Room* EnemyController::room() const {
  return room_.get();
}

void EnemyController::setRoom(Room* room) {
  room_ = room;
}

void EnemyController::onCreate() {
  spawningLayer = engine::Layers::nameToLayer("Spawning");
  // An enemy authored on its own layer ("Enemy") returns there after protection, not to layer
  // 0, so that the authored collision matrix keeps holding for it.
  defaultLayer = sceneObject().layer() != spawningLayer ? sceneObject().layer()
                                                        : engine::Layers::nameToLayer("Default");
  // A negative index, should the name lookup give one, cannot serve as a layer, so layer 0 stands
  // in.
  if (defaultLayer < 0) defaultLayer = 0;
  ai_ = getComponent<EnemyAi>();
  rb_ = getComponent<engine::physics2d::RigidBody2D>();
  coll_ = getComponent<engine::physics2d::CircleCollider2D>();
  visuals_ = getComponent<EntityVisuals>();
  findCollaborators();
  killeableCurr = killeable;
  // Drawn per enemy, so spawners created together need not fire together.
  spawnDelay = engine::Random::shared().range(spawnDelayRandMinMax.x, spawnDelayRandMinMax.y);
  for (auto& a : accessories_) a.init();
}

// Fills just the references that are still empty, so it can run again in onStart() without
// replacing what was already found.
void EnemyController::findCollaborators() {
  auto& scenes = app().scenes();
  if (!manager) manager = scenes.findObjectOfType<EnemyManager>();
  if (!game) game = scenes.findObjectOfType<GameManager>();
  if (!hitStop) hitStop = scenes.findObjectOfType<HitStop>();
  if (!shake) shake = scenes.findObjectOfType<ScreenShake>();
  if (!ui) ui = scenes.findObjectOfType<ui::UIManager>();
  if (!player) player = scenes.findObjectOfType<PlayerController>();
}

void EnemyController::onStart() {
  // An enemy made before the rest of the level (in code) finds what came after it here.
  findCollaborators();
  // The player it found when it was made may have been swapped since (a skin with its own
  // prefab): the switched-off one is on its way out.
  if (player && !player->sceneObject().activeInHierarchy())
    if (auto* other = app().scenes().findObjectOfType<PlayerController>()) player = other;
  // Authoring faults are told once here; the enemy then simply neither spawns nor splits.
  const std::string who = "EnemyController on \"" + sceneObject().name() + "\": ";
  if (doSpawn) {
    // Unset entries go before the first draw, so tryToSpawn() picks from usable references.
    std::erase_if(spawnPrefabs, [&](const auto& p) {
      return !checkEnemyTemplate(p, who, "an entry of spawnPrefabs");
    });
    if (spawnPrefabs.empty()) {
      engine::Log::error(who + "doSpawn is set but spawnPrefabs is empty; it spawns nothing");
      doSpawn = false;
    }
  }
  if (splittable && !checkEnemyTemplate(splitPrefab, who, "splitPrefab")) splittable = false;
}

void EnemyController::onFrameTick() {
  tryToEnableCollision();
  tryToEnablePlayerCollision();
  // Without a GameManager the room counts as active, so a spawner also works in a bare scene.
  if (doSpawn && !dead_ && (!game || game->roomIsActive(room()))) tryToSpawn();
  if (dead_ && visuals_) visuals_->doAnimBool(visuals_->deathHash(), true, false);
}

void EnemyController::onPhysicsTick() {
  if (!rb_) return;
  const Vec2 v = rb_->velocity();
  // Capped before it is recorded, so the velocity that ignoreCollision() restores is within the
  // cap as well.
  if (v.length() > maxVelocity) rb_->setVelocity(v.normalized() * maxVelocity);
  lastPos = rb_->position();
  lastVel = rb_->velocity();
}

void EnemyController::move(Vec2 vec) {
  // A near-zero vector has no usable direction; returning here lets an idle enemy keep the way it
  // was facing.
  if (dead_ || vec.sqrLength() < 1e-10f) return;
  if (rb_) rb_->addImpulse(vec);
  if (visuals_) visuals_->look(Vec3(vec.normalized().x, vec.normalized().y, 0), false);
}

// With playerOnly it answers at the first match and leaves escape untouched. Otherwise it sums one
// unit vector away from each overlapped collider: neighbours to the left and below give (1, 0) +
// (0, 1), so the escape is about (0.71, 0.71).
bool EnemyController::overlapsPlayerOrOthers(bool playerOnly, Vec2* escape) const {
  if (!coll_) return false;
  const Vec2 pos = transform().position().xy();
  const float radius = coll_->radius() * transform().localScale().x;
  const auto hits = app().subsystem<engine::physics2d::Physics2D>().overlapCircle(pos, radius);
  Vec2 sum;
  int count = 0;
  for (const auto& h : hits) {
    // The query also returns this enemy's own collider, which would otherwise count as a permanent
    // overlap.
    if (h.collider == coll_.get()) continue;
    if (playerOnly) {
      if (player && h.collider == player->coll()) return true;
      continue;
    }
    // Away from the other body's centre: with the centres closer than its radius its nearest
    // point lies behind this enemy, and pushing from there would drive the two into each other.
    Vec2 away = pos - h.point;
    if (const auto* circle = dynamic_cast<const engine::physics2d::CircleCollider2D*>(h.collider))
      away = pos - circle->worldCenter();
    // Coinciding centres give no direction, so a random one gets the pair apart.
    if (away.length() < 1e-5f) away = engine::Random::shared().onUnitCircle();
    sum += away.normalized();
    ++count;
  }
  if (escape && count > 0) *escape = sum.normalized();
  return count > 0;
}

void EnemyController::tryToEnableCollision() {
  // Waits for two things: the protection timer must have made the enemy killable again, and it
  // must still be on the spawning layer.
  if (!killeableCurr || sceneObject().layer() != spawningLayer) return;
  Vec2 escape;
  if (overlapsPlayerOrOthers(false, &escape)) {
    // EnemyAi pushes along this direction while collisionEnabled_ is false.
    collisionEscapeDir_ = escape;
    return;
  }
  sceneObject().setLayer(defaultLayer);
  collisionEnabled_ = true;
}

void EnemyController::tryToEnablePlayerCollision() {
  if (!ignorePlayer) return;
  // Switching the pair back on while the two still overlap would make a fresh contact inside the
  // enemy, so it waits until the player is out.
  if (overlapsPlayerOrOthers(true, nullptr)) return;
  if (player && player->coll() && coll_)
    app().subsystem<engine::physics2d::Physics2D>().ignoreCollision(*coll_, *player->coll(), false);
  ignorePlayer = false;
}

void EnemyController::tryToSpawn() {
  const auto live = std::count_if(spawns_.begin(), spawns_.end(),
                                  [](const auto& s) { return static_cast<bool>(s); });
  // The timer stands still while the limit is reached, so a freed place is filled after the rest
  // of the delay, not at once. The limit gates the start of a batch, not its size.
  if (live >= maxSpawns) return;
  spawnTimer += app().time().deltaTime();
  if (spawnTimer < spawnDelay) return;
  auto& random = engine::Random::shared();
  spawnTimer = 0;
  spawnDelay = random.range(spawnDelayRandMinMax.x, spawnDelayRandMinMax.y);
  // The upper end is left out, as the index draw below also relies on: (1, 3) gives 1 or 2.
  const int n = random.range(static_cast<int>(spawnCountRandMinMax.x),
                             static_cast<int>(spawnCountRandMinMax.y));
  // Destroyed spawns no longer count; drop them so the list does not grow for ever.
  std::erase_if(spawns_, [](const auto& s) { return !s; });
  for (int i = 0; i < n; ++i) {
    const Vec2 p = random.insideUnitCircle();
    if (spawnPrefabs.empty()) break;
    const auto index =
        static_cast<std::size_t>(random.range(0, static_cast<int>(spawnPrefabs.size())));
    engine::Template* tmpl = spawnPrefabs[index].get();
    // One random point sets both place and push, so spawns fly outwards, the farther the faster:
    // (0.5, 0) with spawnDist 2 and spawnVelocity 10 gives offset 1 and impulse 5.
    engine::SceneObject* o = tmpl ? spawn(*tmpl, Vec3(p.x * spawnDist, p.y * spawnDist, 0),
                                          p * spawnVelocity, spawnInvincibilityDur)
                                  : nullptr;
    if (o) {
      spawns_.emplace_back(o);
    } else {
      // Told once: a template that makes no enemy leaves the list.
      spawnPrefabs.erase(spawnPrefabs.begin() + static_cast<std::ptrdiff_t>(index));
      if (spawnPrefabs.empty()) doSpawn = false;
    }
  }
}

// Returns null when no enemy came of the template; tryToSpawn() then drops that template from its
// list.
engine::SceneObject* EnemyController::spawn(engine::Template& tmpl, Vec3 offset, Vec2 force,
                                            float invincibilityDur) {
  engine::SceneObject* o =
      engine::instantiate(tmpl, *this, transform().position() + offset, engine::Quat::identity());
  if (!o) return nullptr;
  auto* enemy = o->getComponent<EnemyController>();
  if (!enemy) {
    engine::Log::error("EnemyController on \"" + sceneObject().name() + "\": template \"" +
                       tmpl.name() + "\" has no EnemyController; the spawn is dropped");
    // The object already exists in the scene by now, so it has to be removed again.
    app().destroy(*o);
    return nullptr;
  }
  enemy->setRoom(room());
  if (manager) manager->add(enemy, this);
  if (enemy->rb()) enemy->rb()->addImpulse(force);
  enemy->spawnProtection(invincibilityDur);
  // The offspring of a splittable enemy take over its current behaviour, so those of one held
  // Static start out Static too.
  if (splittable && ai_ && enemy->ai()) enemy->ai()->behaviour = ai_->behaviour;
  return o;
}

void EnemyController::spawnProtection(float dur) {
  killeableCurr = false;
  sceneObject().setLayer(spawningLayer);
  startRoutine(WaitAndDo(dur, [this] {
    // The enemy can be slashed from here on, but it stays on the spawning layer. Clearing
    // collisionEnabled_ makes EnemyAi steer it out of any overlap until tryToEnableCollision()
    // puts it back on its own layer.
    killeableCurr = true;
    collisionEnabled_ = false;
  }));
}

// Finds the first accessory that covers the direction of the hit, takes one health from it and
// returns true; false means the hit met no armour.
bool EnemyController::hitArmour(Vec2 playerDir) {
  const Vec2 facing = visuals_ ? visuals_->lookDir().normalized() : Vec2(0, -1);
  auto& random = engine::Random::shared();
  for (auto it = accessories_.begin(); it != accessories_.end(); ++it) {
    // The angle is compared with the player's direction of travel, not with the side it comes
    // from. Facing (0, -1) with forwardAngle 180 gives (0, 1), which matches a player flying up
    // into the enemy's face.
    const Vec2 guarded = Extensions::Rotate(facing, it->forwardAngle);
    if (Vec2::dot(playerDir, guarded) < it->hittableDotProd) continue;
    if (--it->health <= 0) {
      if (it->go) {
        // Detached first, so the broken piece no longer follows the enemy and can fly off under
        // physics.
        it->go->transform().setParent(nullptr);
        if (it->rb) {
          it->rb->setIsKinematic(false);
          it->rb->addImpulse(random.insideUnitSphere() * 2.5f);
          it->rb->addTorqueImpulse(random.insideUnitSphere() * 10.f);
        }
        if (visuals_) visuals_->fadeAndDestroy(it->mr.get(), 1, 0.25f);
      }
      // This invalidates the iterator, so the loop must not go on; the return below sees to that.
      accessories_.erase(it);
    }
    return true;
  }
  return false;
}

// Works from the outcome with most effect downwards: a slash returns first, then the block by a
// solid enemy, and what remains is a plain bump or punch.
void EnemyController::receiveCollision(const engine::physics2d::Contact2D* collision) {
  if (dead_ || !player) return;
  // A hazard hurts on any touch, dash or not; what follows still bounces and blinks.
  if (hurtsOnTouch) hurtPlayer("touch");
  const Vec2 playerDir = player->lastVel().normalized();
  const bool fastSlash =
      player->inSlash() && killeableCurr && player->lastVel().length() > killMinReqSpd;
  bool exposed = true;
  // hitArmour() runs just for a fast slash, so slow touches do not wear the armour. A boss is
  // exposed when no accessory covers the direction.
  if (boss) exposed = fastSlash && !hitArmour(playerDir);
  const Vec2 facing = visuals_ ? visuals_->lookDir().normalized() : Vec2(0, -1);
  // A solid enemy must be slashed along its facing, that is from behind: facing (0, -1), a player
  // moving (0, -1) gives 1 and one coming head-on gives -1.
  if (fastSlash && (!solid || Vec2::dot(playerDir, facing) >= killableDotProd)) {
    processSlash(exposed);
    if (visuals_) visuals_->hitBlinkAndScale(true);
    if (player->visuals()) player->visuals()->hitBlinkAndScale(false);
    return;
  }
  // Judged by this enemy's own speed: one that is barely moving can be bumped without hurting the
  // player.
  const bool punching = lastVel.length() >= knockbackFeedbackMinReqSpd;
  if (solid) {
    // Points from the enemy to the player, so the bounce sends the player away from the shield.
    const Vec2 n = (player->transform().position() - transform().position()).xy().normalized();
    player->reflectCollision(n, solidReflectVelMul);
    project::audio::cue("shield_block");
    if (player->vis()) player->vis()->receiveColl(collision, lastVel);
    if (player->inSlash()) {
      if (visuals_) {
        visuals_->doAnimTrig(visuals_->knockbackHash(), false);
        visuals_->hitBlinkAndScale(false);
      }
    } else {
      if (visuals_) visuals_->doAnimTrig(visuals_->punchHash(), false);
      if (punching) hurtPlayer("punch");
      if (auto* pv = player->visuals()) {
        pv->doAnimTrig(pv->knockbackHash(), false);
        pv->hitBlinkAndScale(false);
      }
    }
    feedback(collision, 0.01f, 0.1f);
    return;
  }
  // Reached by a dash that was too slow or met a protected enemy: it blinks, and the player is not
  // punched.
  if (player->inSlash()) {
    if (visuals_) visuals_->hitBlinkAndScale(false);
  } else if (punching) {
    if (visuals_) visuals_->doAnimTrig(visuals_->punchHash(), false);
    hurtPlayer("punch");
    if (auto* pv = player->visuals()) {
      pv->doAnimTrig(pv->knockbackHash(), false);
      pv->hitBlinkAndScale(false);
    }
  }
  feedback(collision, 0.005f, 0.05f);
}

bool EnemyController::levelDecided() const {
  // Without a GameManager the level never counts as decided, so hearts and feedback go on.
  return game && game->outcome() != GameManager::Outcome::Playing;
}

void EnemyController::hurtPlayer(const char* how) {
  // A lost level is lost once: no more hearts go, however long the enemies keep at it.
  if (levelDecided()) return;
  if (player->hurt())
    engine::Log::debug("player hurt (" + std::string(how) + " of \"" + sceneObject().name() +
                       "\"), " + std::to_string(player->heartsLeft()) + " hearts left, at " +
                       std::to_string(app().time().time()) + " s, speed " +
                       std::to_string(player->lastVel().length()));
}

void EnemyController::feedback(const engine::physics2d::Contact2D* collision, float freeze,
                               float shakeAmount) {
  // The same threshold as for a punch, so a gentle touch neither freezes the game nor shakes the
  // screen.
  if (lastVel.length() < knockbackFeedbackMinReqSpd) return;
  // Once the level is decided its panel is up: a punch then must not freeze the time under it.
  if (levelDecided()) return;
  const Vec2 d = (transform().position() - player->transform().position()).xy().normalized();
  if (auto* pv = player->visuals()) pv->look(Vec3(d.x, d.y, 0), false);
  if (player->vis()) player->vis()->receiveColl(collision, lastVel);
  if (hitStop) hitStop->Stop(freeze);
  if (shake) shake->AddShake(d, shakeAmount, 1, 1000);
  if (haptic) haptic->Invoke(engine::haptics::HapticType::Selection);
}

// Handles both a kill and a slash that armour absorbed. Either one counts for the combo and calls
// the player's receiveKill(); just the kill disables the collider, reports to the UI and schedules
// deathStep().
void EnemyController::processSlash(bool die) {
  if (die) {
    // Set at once, although removal comes later: it stops movement, spawning and further collision
    // handling in the meantime.
    dead_ = true;
    if (coll_) coll_->setEnabled(false);
  } else {
    auto& physics = app().subsystem<engine::physics2d::Physics2D>();
    // Lets the player pass through a surviving boss instead of bouncing off it.
    if (coll_ && player->coll()) physics.ignoreCollision(*coll_, *player->coll(), true);
    // Delayed because the two may not overlap yet: set at once, the next frame could find them
    // apart and restore the collision before the player had gone through.
    startRoutine(WaitAndDo(0.1f, [this] { ignorePlayer = true; }));
    if (ai_) ai_->state = EnemyAi::State::Idle;
    if (visuals_) {
      visuals_->doAnimTrig(visuals_->knockbackHash(), true);
      visuals_->hitBlinkAndScale(false);
    }
  }
  // Puts back the position and velocity from the last physics tick, so the contact does not knock
  // the slashed enemy aside.
  ignoreCollision();
  player->ignoreCollision();
  // Without a UI each slash counts as the first of a combo.
  const int combo = ui ? ui->didSlash(transform().position()) : 1;
  project::audio::cue(die    ? "kill"
                      : boss ? "boss_plate"
                             : "slash_hit",
                      project::audio::comboPitch(combo));
  if (die && ui) ui->enemyKilled(combo);
  player->receiveKill();
  if (visuals_)
    visuals_->slashed(combo - 1, player->vis() ? player->vis()->effectColors() : nullptr);
  // Freeze and shake grow by an eighth per combo step: combo 3 gives s = 1.25, a freeze of about
  // 0.042 and a shake of 0.3125.
  const float s = 1 + 0.125f * static_cast<float>(combo - 1);
  if (hitStop) hitStop->Stop(s * 0.0333f);
  const Vec2 d = (transform().position() - player->transform().position()).xy().normalized();
  if (shake) shake->AddShake(d, s * 0.25f, 1, 1000);
  if (haptic) haptic->Invoke(engine::haptics::HapticType::Selection);
  // The manager keeps the enemy on its books until this delay has passed.
  if (die) startRoutine(WaitAndDo(deathDelay, [this] { deathStep(); }));
}

void EnemyController::deathStep() {
  // Removed before checkGameOver(), so the dead enemy is already off the manager's list when the
  // end of the level is judged.
  if (manager) manager->remove(this);
  if (splittable) {
    // The copies join the manager through spawn(), and no game-over check is made for the parent.
    spawnCopies();
    app().destroy(sceneObject());
  } else {
    if (manager) manager->checkGameOver(this);
    if (visuals_) visuals_->doAnimBool(visuals_->deathHash(), true, true);
  }
  if (visuals_)
    visuals_->fadeAndDestroy(deathDelayExtraFade);
  else if (!splittable)
    app().destroy(sceneObject());
}

// Sends two copies apart at right angles to the player's flight. For a velocity of (10, 0) the
// directions are (0, -1) and (0, 1); with splitVelocity 5 and a multiplier of 0.1 each gets an
// impulse of 5 + 10 * 0.1 = 6.
void EnemyController::spawnCopies() {
  if (!splitPrefab) return;
  project::audio::cue("split");
  const Vec2 v = player && player->rb() ? player->rb()->velocity() : Vec2();
  const Vec2 a = Vec2(v.y, -v.x).normalized();
  const Vec2 b = Vec2(-v.y, v.x).normalized();
  const float speed = splitVelocity + v.length() * splitVelocityPlayerVelMul;
  // Both start at the parent's own position, so they overlap at first; the protection time keeps
  // them on the spawning layer meanwhile.
  spawn(*splitPrefab, Vec3(), a * speed, splitInvincibility);
  spawn(*splitPrefab, Vec3(), b * speed, splitInvincibility);
}

void EnemyController::ignoreCollision() {
  if (!rb_) return;
  // Relies on onPhysicsTick() having recorded both values before the contact.
  rb_->setPosition(lastPos);
  rb_->setVelocity(lastVel);
}

}  // namespace project
