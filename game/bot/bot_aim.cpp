/*
 * Turns a wanted dash into a press and release, and picks the direction to dash in. The length
 * found by aimLengthForSpeed is the kind tacticalDrag takes, and bestDirection passes each
 * candidate through slashable. Nothing is kept between calls.
 */
#include "game/bot/bot_aim.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/camera.hpp"
#include "game/utility/extensions.hpp"

namespace project::bot {

using engine::Vec2;

namespace {
// Longest aim the search tries; far beyond any authored clamp.
constexpr float kLongestAim = 100;
}  // namespace

Vec2 worldToScreen(const engine::Camera& camera, Vec2 world) {
  return camera.worldToScreenPoint({world.x, world.y, 0}).xy();
}

std::optional<Vec2> screenToWorld(const engine::Camera& camera, Vec2 pixel) {
  const auto hit = camera.screenPointToPlane({pixel.x, pixel.y, 0});
  if (!hit) return std::nullopt;
  return hit->xy();
}

// Bisects between 0 and 100, which relies on `speedOf` never decreasing. If speed is twice the
// length, 10 gives about 5, while 500 is first cut to 200 and gives about 100.
float aimLengthForSpeed(const std::function<float(float)>& speedOf, float speed) {
  const float fastest = speedOf(kLongestAim);
  const float wanted = std::min(speed, fastest);
  if (speedOf(0) >= wanted) return 0;
  float lo = 0, hi = kLongestAim;  // speedOf(lo) < wanted <= speedOf(hi)
  for (int i = 0; i < 40; ++i) {
    const float mid = (lo + hi) / 2;
    if (speedOf(mid) >= wanted)
      hi = mid;
    else
      lo = mid;
  }
  // `hi` is the end that always reaches the wanted speed; `lo` falls just short.
  return hi;
}

Drag tacticalDrag(Vec2 press, Vec2 dir, float aimLength, float dragMul) {
  // An aim of 6 with `dragMul` 2 needs a finger move of 3; a `dragMul` of zero or less skips the
  // division.
  const float finger = dragMul > 0 ? aimLength / dragMul : aimLength;
  return {press, press + dir.normalized() * finger};
}

bool slashable(const Target& target, Vec2 dir, float margin) {
  const Vec2 d = dir.normalized();
  const Vec2 facing = target.facing.normalized();
  // The margin tightens both tests: with 0.1, a killable limit of 0.5 demands 0.6, and a guard
  // limit of 0.5 blocks from 0.4.
  if (target.solid && Vec2::dot(d, facing) < target.killableDotProd + margin) return false;
  for (const Guard& g : target.guards) {
    const Vec2 guarded = Extensions::Rotate(facing, g.forwardAngle);
    if (Vec2::dot(d, guarded) >= g.hittableDotProd - margin) return false;
  }
  return true;
}

std::optional<Vec2> bestDirection(const Target& target, Vec2 preferred, float margin, int steps) {
  const Vec2 want = preferred.normalized();
  std::optional<Vec2> best;
  // Below any dot product of unit vectors, so the first open direction is accepted even if it
  // points away from `preferred`.
  float bestDot = -2;
  for (int i = 0; i < steps; ++i) {
    const float a =
        2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(steps);
    const Vec2 d{std::cos(a), std::sin(a)};
    if (!slashable(target, d, margin)) continue;
    const float dot = Vec2::dot(d, want);
    if (dot > bestDot) {
      bestDot = dot;
      best = d;
    }
  }
  return best;
}

}  // namespace project::bot
