/// What a dash would do as things stand: the way it takes, bounces and all, where it comes to
/// rest, which enemies it would slash on the way, and what would stop it. The aim line and the
/// aim marks show it.
#pragma once

#include <vector>

#include "engine/core/vector.hpp"

namespace project {

class EnemyController;
class PlayerController;

struct DashForecast {
  /// Where the player's centre comes to rest, or meets what stops the dash.
  engine::Vec2 end;
  /// The player's centre at the start, at each wall or prop it bounces off, and at `end`.
  std::vector<engine::Vec2> path;
  /// In the order the dash meets them, before and after its bounces.
  std::vector<EnemyController*> slashed;
  /// An enemy the dash bounces off (a shield from the front, too slow, protected), or a hazard.
  EnemyController* stoppedBy = nullptr;
};

/// Bounces followed before the forecast stops at the next wall.
inline constexpr int kMaxForecastBounces = 3;

/// Steps the dash `PlayerController::dashMove(dir, speed)` would start through the physics
/// world with the body's own drag, speed cap and time step, and the kill boost after each
/// slash. Walls and props it cannot push (static or kinematic; a moving one is taken where it
/// is now) bounce it as the physics does, with the colliders' bounciness and friction, and a
/// bumper's kick; the dash is followed through `kMaxForecastBounces` of them and ends where it
/// touches the next. A body it would push (a door) ends it where it touches. Nothing in the
/// world is changed.
DashForecast forecastDash(const PlayerController& player, engine::Vec2 dir, float speed);

}  // namespace project
