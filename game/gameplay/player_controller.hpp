/// The player character's body: dashes, the speed cap, the rewind of a slash, the kill boost and
/// the routing of contacts to enemies, visuals and input.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/vector.hpp"

namespace engine::physics2d {
class Collider2D;
class RigidBody2D;
struct Contact2D;
}  // namespace engine::physics2d

namespace project {

class EnemyController;
class EntityVisuals;
class PlayerInput;
class PlayerVisuals;

/// On the player's root object with a `RigidBody2D` (mass 1, so impulses are speeds), a
/// collider, `PlayerInput`, `PlayerVisuals` and `EntityVisuals`. The player never walks: every
/// move is a dash, after which the body coasts and its linear drag slows it down.
class PlayerController final : public engine::Component {
 public:
  static void reflect(engine::TypeInfo<PlayerController>& t);

  /// Starts a dash along `dir` (a unit vector or zero) with `speed` units per second on top of
  /// `keptVelocity` of the current velocity.
  void dashMove(engine::Vec2 dir, float speed);
  /// Dashes towards a point `dir` away, at the speed that the drag brings to rest near it.
  void dashMoveAccurate(engine::Vec2 dir);
  /// Adds `lastVel` reflected about `normal`, times `strength`, as an impulse.
  void reflectCollision(engine::Vec2 normal, float strength);
  /// The kill boost (never slows the player) and the next slash animation.
  void receiveKill();
  /// Rewinds the body to its last physics tick (z 0), so that a slash passes through.
  void ignoreCollision();
  /// Switches the collider and the input off (true) or on again (false).
  void noClip(bool active);

  /// A punch or a hazard: costs one heart and starts the blinking grace time, in which further
  /// hits cost nothing. False when nothing was lost (grace time, no hearts left, running between
  /// rooms with the collider off).
  bool hurt();
  /// The level's own number of hearts; it also refills them.
  void setHearts(std::int32_t count);
  std::int32_t heartsLeft() const { return heartsLeft_; }
  std::int32_t heartsMax() const { return hearts; }
  std::int32_t heartsLost() const { return hearts - heartsLeft_; }
  bool invulnerable() const { return graceLeft_ > 0; }
  /// Dashes the player made (with the input on; the runs between rooms do not count).
  int playerDashes() const { return playerDashes_; }
  /// True while the collider is off (running between rooms).
  bool noClipped() const;

  /// Speed cap applied every physics tick (units per second); infinity lifts it.
  float maxVelocity = 30;

  engine::physics2d::RigidBody2D* rb() const { return rb_.get(); }
  engine::physics2d::Collider2D* coll() const { return coll_.get(); }
  PlayerVisuals* vis() const { return vis_.get(); }
  EntityVisuals* visuals() const { return visuals_.get(); }
  PlayerInput* input() const { return input_.get(); }
  float maxVelocityOrg() const { return maxVelocityOrg_; }
  /// The share of the current velocity a dash keeps, and the kill boost's gain and range.
  float keptVelocityShare() const { return keptVelocity; }
  float killVelocityGain() const { return killVelocityGainFlat; }
  engine::Vec2 killVelocityKeep() const { return killVelocityKeepMinMax; }
  engine::Vec2 lastVel() const { return lastVel_; }
  engine::Vec2 lastPos() const { return lastPos_; }
  bool inSlash() const { return inSlash_; }
  std::int32_t slashLastId() const { return slashLastId_; }
  const std::vector<engine::Ref<EnemyController>>& touchingEnemies() const {
    return touchingEnemies_;
  }

  void onCreate() override;
  void onStart() override;
  void onPhysicsTick() override;
  void onFrameTick() override;
  void onContactBegin(const engine::physics2d::Contact2D& contact) override;
  void onContactEnd(const engine::physics2d::Contact2D& contact) override;

 private:
  engine::Ref<engine::physics2d::RigidBody2D> rb_;
  engine::Ref<engine::physics2d::Collider2D> coll_;
  engine::Ref<PlayerVisuals> vis_;
  engine::Ref<EntityVisuals> visuals_;
  engine::Ref<PlayerInput> input_;
  float keptVelocity = 0.5f;
  float maxVelocityOrg_ = 30;
  float killVelocityGainFlat = 5;
  engine::Vec2 killVelocityKeepMinMax{5, 10};
  float stopSlashVelocity = 1;
  std::int32_t hearts = 3;
  /// Seconds of game time after a hit in which the player blinks and cannot be hurt.
  float hurtGrace = 1.25f;
  /// A third of a second or more: fewer than three blinks a second.
  float blinkPeriod = 0.34f;
  std::int32_t heartsLeft_ = 3;
  float graceLeft_ = 0;
  int playerDashes_ = 0;
  engine::Vec2 lastPos_;
  engine::Vec2 lastVel_;
  bool inSlash_ = false;
  std::int32_t slashLastId_ = 2;
  std::vector<engine::Ref<EnemyController>> touchingEnemies_;
};

}  // namespace project
