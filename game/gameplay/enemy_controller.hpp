/// An enemy's body and its answer to the player's touch. For now only the plain slash: a dashing
/// player that is fast enough kills the enemy; the rest of the enemy's rules come later.
#pragma once

#include "engine/assets/reflect.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/vector.hpp"

namespace engine::physics2d {
class CircleCollider2D;
class RigidBody2D;
struct Contact2D;
}  // namespace engine::physics2d

namespace project {

class EntityVisuals;
class HitStop;
class PlayerController;
class ScreenShake;
namespace ui {
class UIManager;
}

/// On the enemy's root object with a `RigidBody2D`, a `CircleCollider2D` and `EntityVisuals`.
class EnemyController final : public engine::Component {
 public:
  static void reflect(engine::TypeInfo<EnemyController>& t);

  /// A contact with the player; null when a dash starts while already touching. A dashing
  /// player faster than `killMinReqSpd` slashes the enemy: both bodies rewind to their last
  /// physics tick so that the dash passes through, and the enemy dies after `deathDelay`.
  void receiveCollision(const engine::physics2d::Contact2D* collision);
  /// Rewinds the enemy to its last physics state.
  void ignoreCollision();

  bool dead() const { return dead_; }
  engine::physics2d::RigidBody2D* rb() const { return rb_.get(); }
  engine::physics2d::CircleCollider2D* coll() const { return coll_.get(); }
  EntityVisuals* visuals() const { return visuals_.get(); }

  float progressWeight = 1;
  bool killeable = true;

  void onCreate() override;
  void onPhysicsTick() override;

 private:
  void processSlash();

  float killMinReqSpd = 0;
  float deathDelay = 0.5f;
  float deathDelayExtraFade = 0.125f;
  float maxVelocity = 30;

  engine::Ref<engine::physics2d::RigidBody2D> rb_;
  engine::Ref<engine::physics2d::CircleCollider2D> coll_;
  engine::Ref<EntityVisuals> visuals_;
  engine::Ref<HitStop> hitStop;
  engine::Ref<ScreenShake> shake;
  engine::Ref<ui::UIManager> ui;
  engine::Ref<PlayerController> player;
  bool killeableCurr = true;
  bool dead_ = false;
  engine::Vec2 lastPos;
  engine::Vec2 lastVel;
};

}  // namespace project
