/// How an enemy moves: a small random state machine (idle, wander, chase) that hands one
/// impulse per physics tick to the enemy's `EnemyController`.
#pragma once

#include <cstdint>

#include "engine/assets/enum_names.hpp"
#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/vector.hpp"

namespace project {

class EnemyController;
class PlayerController;

/// On the enemy's root object beside its `EnemyController`. Rates ("Likelyhood") are events per
/// second: each physics tick a transition fires with chance rate × fixed step.
class EnemyAi final : public engine::Component {
 public:
  enum class Behaviour : std::int32_t { Aggresive = 0, Neutral = 1, Shy = 2, Static = 3 };
  enum class State : std::int32_t { Idle = 0, Wander = 1, Patrol = 2, Chase = 3, Run = 4 };

  static void reflect(engine::TypeInfo<EnemyAi>& t);

  /// The initial facing: a random point in the unit circle with `randStartRot`, else `dir`.
  engine::Vec2 lookInit(engine::Vec2 dir);
  /// Back to `Idle`; for authored callbacks.
  void stopMoving() { state = State::Idle; }

  Behaviour behaviourOrg() const { return behaviourOrg_; }
  void setBehaviourOrg(Behaviour b) { behaviourOrg_ = b; }
  float ignoreTimer() const { return ignoreTimer_; }
  engine::Vec2 lookDir() const { return lookDir_; }

  /// `Static` holds the enemy still (inactive rooms); the others share one logic.
  Behaviour behaviour = Behaviour::Neutral;
  State state = State::Idle;

  void onCreate() override;
  void onStart() override;
  void onFrameTick() override;
  void onPhysicsTick() override;

 private:
  bool decideOnAction(float likelyhood) const;
  static State getRandomNeutralState();
  float randomIgnoreDur() const;

  float idleToWanderLikelyhood = 1;
  float wanderToIdleLikelyhood = 2;
  float chaseStartLikelyhood = 1;
  float chaseStopLikelyhood = 1;
  engine::Vec2 touchedIgnoreDurRandMinMax{1, 4};  ///< seconds
  float chaseStartRange = 2;
  float chaseStopRange = 6;
  float wanderSpeed = 0.25f;
  float wanderRotSpd = 1;  ///< degrees per physics tick, at most
  float chaseSpeed = 0.5f;
  float overlapResolveSpd = 1;
  bool randStartRot = false;

  engine::Ref<PlayerController> player;
  engine::Ref<EnemyController> controller;
  Behaviour behaviourOrg_ = Behaviour::Neutral;
  engine::Vec2 lookDir_{0, -1};
  float ignoreTimer_ = 0;
};

}  // namespace project

ENGINE_ENUM_NAMES(project::EnemyAi::Behaviour,
                  {"Aggresive", project::EnemyAi::Behaviour::Aggresive},
                  {"Neutral", project::EnemyAi::Behaviour::Neutral},
                  {"Shy", project::EnemyAi::Behaviour::Shy},
                  {"Static", project::EnemyAi::Behaviour::Static});
ENGINE_ENUM_NAMES(project::EnemyAi::State, {"Idle", project::EnemyAi::State::Idle},
                  {"Wander", project::EnemyAi::State::Wander},
                  {"Patrol", project::EnemyAi::State::Patrol},
                  {"Chase", project::EnemyAi::State::Chase}, {"Run", project::EnemyAi::State::Run});
