/// What a dash would do as things stand: where it comes to rest, which enemies it would slash on
/// the way, and what would stop it. The aim line and the aim marks show it.
#pragma once

#include <vector>

#include "engine/core/vector.hpp"

namespace project {

class EnemyController;
class PlayerController;

struct DashForecast {
  /// Where the player's centre comes to rest, or meets what stops the dash.
  engine::Vec2 end;
  /// In the order the dash meets them.
  std::vector<EnemyController*> slashed;
  /// An enemy the dash bounces off (a shield from the front, too slow, protected), or a hazard.
  EnemyController* stoppedBy = nullptr;
};

/// Steps the dash `PlayerController::dashMove(dir, speed)` would start through the physics
/// world with the body's own drag, speed cap and time step, and the kill boost after each
/// slash. Walls and props end it where the player would touch them (the bounce after is not
/// followed). Nothing in the world is changed.
DashForecast forecastDash(const PlayerController& player, engine::Vec2 dir, float speed);

}  // namespace project
