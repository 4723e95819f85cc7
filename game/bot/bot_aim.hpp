/// The bot's aiming math: playfield <-> screen through a camera, the tactical drag that gives a
/// dash of a wanted speed, and the directions from which an enemy can be slashed.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/core/vector.hpp"

namespace engine {
class Camera;
}

namespace project::bot {

/// View pixels (origin at the bottom left) of a playfield point (z = 0).
engine::Vec2 worldToScreen(const engine::Camera& camera, engine::Vec2 world);
/// The playfield point under a view pixel; nothing when the ray misses the playfield.
std::optional<engine::Vec2> screenToWorld(const engine::Camera& camera, engine::Vec2 pixel);

/// The shortest aim length (world units) whose dash speed `speedOf` (a tactical aim's speed for
/// an aim length, non-decreasing) reaches `speed`; the shortest one reaching the fastest dash when
/// `speed` is out of reach.
float aimLengthForSpeed(const std::function<float(float)>& speedOf, float speed);

/// Where to press and where to let go for a tactical dash along `dir` (a unit vector): the dash
/// follows the drag, the aim is the drag times `dragMul`, so the finger moves
/// `aimLength / dragMul` from the press.
struct Drag {
  engine::Vec2 press;
  engine::Vec2 release;
};
Drag tacticalDrag(engine::Vec2 press, engine::Vec2 dir, float aimLength, float dragMul);

/// One armour piece: it takes the hit of a dash along d when dot(d, guarded) >= `hittableDotProd`,
/// the guarded direction being the enemy's facing turned by `forwardAngle` degrees.
struct Guard {
  float forwardAngle = 0;
  float hittableDotProd = 0;
};

/// What decides whether a dash along a direction kills an enemy.
struct Target {
  engine::Vec2 position;
  engine::Vec2 facing{0, -1};  ///< unit vector
  bool solid = false;          ///< only slashable from behind: dot(dir, facing) >= killableDotProd
  float killableDotProd = 0;
  std::vector<Guard> guards;  ///< a boss's armour still on
};

/// Whether a dash along `dir` gets through: from behind enough for a solid enemy, past every
/// armour piece. `margin` keeps away from the exact limits (the enemy turns while we dash).
bool slashable(const Target& target, engine::Vec2 dir, float margin);

/// The direction, of `steps` evenly spread ones, that gets through and lies nearest `preferred`;
/// nothing when every direction is blocked.
std::optional<engine::Vec2> bestDirection(const Target& target, engine::Vec2 preferred,
                                          float margin, int steps = 72);

}  // namespace project::bot
