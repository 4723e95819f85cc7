/// An enemy's body and its answer to the player's touch: the slash, solid enemies that bounce
/// the player, punches, a boss's armour, spawning, splitting, spawn protection and the escape
/// out of overlaps.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/vector.hpp"

namespace engine {
class SceneObject;
class Template;
namespace physics2d {
class CircleCollider2D;
class RigidBody2D;
struct Contact2D;
}  // namespace physics2d
namespace physics3d {
class RigidBody3D;
}
namespace render {
class MeshRenderer;
}
}  // namespace engine

namespace common::feedbacks::haptics {
class HapticEvent;
}

namespace project {

class EnemyAi;
class EnemyManager;
class EntityVisuals;
class GameManager;
class HitStop;
class PlayerController;
class Room;
class ScreenShake;
namespace ui {
class UIManager;
}

/// On the enemy's root object with a `RigidBody2D`, a `CircleCollider2D`, `EntityVisuals` and
/// `EnemyAi`.
class EnemyController final : public engine::Component {
 public:
  /// One armour piece of a boss.
  struct Accessory {
    static void reflect(engine::TypeInfo<Accessory>& t);
    /// Finds `rb` and `mr` on `go`.
    void init();

    engine::Ref<engine::SceneObject> go;  ///< a child of the enemy's model
    engine::Ref<engine::physics3d::RigidBody3D> rb;
    engine::Ref<engine::render::MeshRenderer> mr;
    std::int32_t health = 1;  ///< hits absorbed before the piece falls off
    bool loseable = true;
    float forwardAngle = 0;     ///< degrees from the enemy's facing to the guarded direction
    float hittableDotProd = 0;  ///< least dot(player direction, guarded direction) for a hit
  };

  static void reflect(engine::TypeInfo<EnemyController>& t);

  /// Pushes the enemy by the impulse `vec` and turns it that way; nothing when dead or zero.
  void move(engine::Vec2 vec);
  /// A contact with the player; null when a dash starts while already touching.
  void receiveCollision(const engine::physics2d::Contact2D* collision);
  /// Unslashable and on the spawning layer for `dur` seconds of game time.
  void spawnProtection(float dur);
  /// Rewinds the enemy to its last physics state.
  void ignoreCollision();

  EnemyAi* ai() const { return ai_.get(); }
  engine::physics2d::RigidBody2D* rb() const { return rb_.get(); }
  engine::physics2d::CircleCollider2D* coll() const { return coll_.get(); }
  EntityVisuals* visuals() const { return visuals_.get(); }
  Room* room() const;
  void setRoom(Room* room);
  bool dead() const { return dead_; }
  bool collisionEnabled() const { return collisionEnabled_; }
  engine::Vec2 collisionEscapeDir() const { return collisionEscapeDir_; }
  bool killeableNow() const { return killeableCurr; }
  engine::Vec2 lastVelocity() const { return lastVel; }
  /// The live enemies this one spawned.
  const std::vector<engine::Ref<engine::SceneObject>>& spawns() const { return spawns_; }
  const std::vector<Accessory>& accessories() const { return accessories_; }
  bool isSolid() const { return solid; }
  float killableDotProduct() const { return killableDotProd; }
  float killMinReqSpeed() const { return killMinReqSpd; }
  bool isBoss() const { return boss; }

  float progressWeight = 1;
  bool killeable = true;
  /// Costs the player a heart on every touch (a hazard), not only when it punches.
  bool hurtsOnTouch = false;

  void onCreate() override;
  void onStart() override;
  void onFrameTick() override;
  void onPhysicsTick() override;

 private:
  void findCollaborators();
  void tryToEnableCollision();
  void tryToEnablePlayerCollision();
  void tryToSpawn();
  engine::SceneObject* spawn(engine::Template& tmpl, engine::Vec3 offset, engine::Vec2 force,
                             float invincibilityDur);
  void spawnCopies();
  void processSlash(bool die);
  void deathStep();
  bool hitArmour(engine::Vec2 playerDir);
  void feedback(const engine::physics2d::Contact2D* collision, float freeze, float shakeAmount);
  void hurtPlayer(const char* how);
  /// Won or lost: the level's outcome is settled.
  bool levelDecided() const;
  bool overlapsPlayerOrOthers(bool playerOnly, engine::Vec2* escape) const;

  float killMinReqSpd = 0;
  float deathDelay = 0.5f;
  float deathDelayExtraFade = 0.125f;
  float maxVelocity = 30;
  float knockbackFeedbackMinReqSpd = 0.5f;
  bool solid = false;
  float solidReflectVelMul = 1;
  float killableDotProd = 0;
  bool splittable = false;
  engine::Ref<engine::Template> splitPrefab;
  float splitInvincibility = 0.25f;
  float splitVelocity = 1;
  float splitVelocityPlayerVelMul = 0;
  bool doSpawn = false;
  std::vector<engine::Ref<engine::Template>> spawnPrefabs;
  float spawnDist = 1;
  float spawnVelocity = 1;
  float spawnInvincibilityDur = 0.25f;
  engine::Vec2 spawnDelayRandMinMax{3, 7};
  /// Batch size range, lower bound included, upper excluded (whole numbers).
  engine::Vec2 spawnCountRandMinMax{2, 3};
  std::int32_t maxSpawns = 9;
  bool boss = false;
  std::vector<Accessory> accessories_;

  engine::Ref<EnemyAi> ai_;
  engine::Ref<EnemyManager> manager;
  engine::Ref<engine::physics2d::RigidBody2D> rb_;
  engine::Ref<engine::physics2d::CircleCollider2D> coll_;
  engine::Ref<EntityVisuals> visuals_;
  engine::Ref<HitStop> hitStop;
  engine::Ref<ScreenShake> shake;
  engine::Ref<ui::UIManager> ui;
  engine::Ref<PlayerController> player;
  engine::Ref<GameManager> game;
  engine::Ref<common::feedbacks::haptics::HapticEvent> haptic;
  engine::Ref<Room> room_;
  bool killeableCurr = true;
  bool dead_ = false;
  float spawnTimer = 0;
  float spawnDelay = 0;
  std::vector<engine::Ref<engine::SceneObject>> spawns_;
  bool collisionEnabled_ = true;
  engine::Vec2 collisionEscapeDir_;
  engine::Vec2 lastPos;
  engine::Vec2 lastVel;
  int spawningLayer = 0;
  int defaultLayer = 0;
  bool ignorePlayer = false;
};

}  // namespace project
