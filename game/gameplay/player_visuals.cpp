/*
 * Shows the player's aim, dashes, kills and hits by driving renderers and particle systems that
 * content files assign. `onStart` comes first: it reports missing ones, then looks up the sibling
 * components and the line's material. After that `onFrameTick` passes the body's speed on for
 * stretching, while the other public methods wait for calls as events happen. Both `showLine`
 * forms fill the shared buffer `points_` and end in `setLineLength`, which tells the material how
 * long the line is.
 */
#include "game/gameplay/player_visuals.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/assets/scene_reader.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics2d/contact2d.hpp"
#include "engine/physics2d/rigid_body2d.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/render/material.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/trail_renderer.hpp"
#include "game/gameplay/entity_visuals.hpp"
#include "game/gameplay/player_controller.hpp"
#include "game/utility/extensions.hpp"

namespace project {

using engine::Quat;
using engine::Vec2;
using engine::Vec3;

namespace {
/// The rotation whose forward (+z) is `forward` and whose up leans towards `up`; identity for a
/// zero forward or one along `up`.
Quat lookRotation(Vec3 forward, Vec3 up) {
  // The sparks pass a 2D contact normal with +z as up, so the two are perpendicular. For the
  // normal (0, 1) the axes are z = (0, 1, 0), x = (-1, 0, 0) and y = (0, 0, 1).
  const Vec3 z = forward.normalized();
  const Vec3 x = Vec3::cross(up, z).normalized();
  if (z.sqrLength() == 0 || x.sqrLength() == 0) return Quat::identity();
  const Vec3 y = Vec3::cross(z, x);
  // Rotation matrix with columns x, y, z, to a quaternion.
  const float trace = x.x + y.y + z.z;
  Quat q;
  // Each branch divides by a component that cannot be close to 0 in its case; dividing by w
  // throughout would fail for half turns, where w is 0.
  if (trace > 0) {
    const float s = std::sqrt(trace + 1) * 2;
    q = {(y.z - z.y) / s, (z.x - x.z) / s, (x.y - y.x) / s, 0.25f * s};
  } else if (x.x > y.y && x.x > z.z) {
    const float s = std::sqrt(1 + x.x - y.y - z.z) * 2;
    q = {0.25f * s, (y.x + x.y) / s, (z.x + x.z) / s, (y.z - z.y) / s};
  } else if (y.y > z.z) {
    const float s = std::sqrt(1 + y.y - x.x - z.z) * 2;
    q = {(y.x + x.y) / s, 0.25f * s, (z.y + y.z) / s, (z.x - x.z) / s};
  } else {
    // The normal (0, 1) ends here, with trace -1 and y.y = z.z = 0: s is 2.83 and q is (0, 0.71,
    // 0.71, 0), which turns +z to (0, 1, 0).
    const float s = std::sqrt(1 + z.z - x.x - y.y) * 2;
    q = {(z.x + x.z) / s, (z.y + y.z) / s, 0.25f * s, (x.y - y.x) / s};
  }
  return q.normalized();
}
}  // namespace

void PlayerVisuals::onStart() {
  const std::string who = "PlayerVisuals on \"" + sceneObject().name() + "\": ";
  if (!line_) engine::Log::error(who + "no line; the aim is not shown");
  if (!trailPlayer) engine::Log::error(who + "no trailPlayer; dashes leave no body trail");
  if (!trailSword) engine::Log::error(who + "no trailSword; dashes leave no sword trail");
  if (!trailSwordPartic)
    engine::Log::error(who + "no trailSwordPartic; the sword has no particles");
  if (!collisionParticPrefab)
    engine::Log::error(who + "no collisionParticPrefab; hits make no sparks");
  if (trailSwordPartic) trailSwordPartic->startLifetime = trailSwordIdle;
  controller = getComponent<PlayerController>();
  visuals = getComponent<EntityVisuals>();
  lineMaterial_ = line_ ? line_->material() : nullptr;
}

void PlayerVisuals::onFrameTick() {
  if (!controller || !visuals || !controller->rb()) return;
  const float speed = controller->rb()->speed();
  // `std::clamp` is undefined when its upper bound is below the lower one, hence the floor of 0 on
  // `maxVelocity`.
  visuals->doStretch(std::clamp(speed, 0.f, std::max(controller->maxVelocity, 0.f)));
}

void PlayerVisuals::doDash(bool e) {
  if (trailPlayer) trailPlayer->emitting = e;
  if (trailSword) {
    trailSword->emitting = e;
    // Written when a dash ends as well as when it starts, so it replaces the time set on the trail
    // renderer itself.
    trailSword->time = trailSwordTimeDash;
  }
  if (trailSwordPartic) trailSwordPartic->startLifetime = e ? trailSwordDash : trailSwordIdle;
}

void PlayerVisuals::doSlash() {
  if (trailSwordPartic) trailSwordPartic->startLifetime = trailSwordSlash;
}

void PlayerVisuals::receiveColl(const engine::physics2d::Contact2D* collision, Vec2 /*lastVel*/) {
  if (!collision || !collisionParticPrefab) return;
  if (collision->relativeVelocity.length() < minColVel) return;
  const auto c = collision->getContact(0);
  engine::SceneObject* sparks = engine::instantiate(*collisionParticPrefab, *this, Vec3{c.point, 0},
                                                    lookRotation(Vec3{c.normal, 0}, Vec3{0, 0, 1}));
  if (effectColors_) Extensions::recolorParticles(sparks, effectColors_->sparks);
}

void PlayerVisuals::setLineLength(float length) {
  // With the default `lineFadeDist` of 1, a line of 3 units sends 2, and one shorter than 1 unit
  // sends a negative value.
  if (lineMaterial_) lineMaterial_->setFloat("dist", length - lineFadeDist);
}

void PlayerVisuals::showLine(Vec2 endPos) {
  if (!line_) return;
  // At least the two end points, whatever `verts` says: a negative count must not divide by 0.
  const int n = std::max(verts, 0) + 2;
  const Vec3 from{transform().position().xy(), lineDepth};
  const Vec3 to{endPos, lineDepth};
  points_.resize(static_cast<std::size_t>(n));
  points_[0] = from;
  for (int k = 1; k < n; ++k) {
    const float f = std::clamp(static_cast<float>(k) / static_cast<float>(n), 0.f, 1.f);
    points_[static_cast<std::size_t>(k)] = Vec3::lerp(from, to, f);
  }
  // The loop gets only to (n - 1) / n of the way, 17/18 with the default 16 `verts`, so the exact
  // end is written over its last point.
  points_[static_cast<std::size_t>(n - 1)] = to;
  line_->setPositions(points_);
  setLineLength(Vec2::distance(from.xy(), endPos));
}

void PlayerVisuals::showLine(const std::vector<Vec2>& positions) {
  // An empty list must leave here because `positions[0]` is read below; a line already on screen
  // stays as it was.
  if (!line_ || positions.empty()) return;
  const Vec2 player = transform().position().xy();
  points_.resize(positions.size() + 1);
  points_[0] = Vec3{player, lineDepth};
  // The length follows the path, not the straight way to its end: from (0, 0) through (3, 0) and
  // (3, 4) it is 3 + 4 = 7.
  float length = Vec2::distance(player, positions[0]);
  for (std::size_t i = 0; i < positions.size(); ++i) {
    points_[i + 1] = Vec3{positions[i], lineDepth};
    if (i > 0) length += Vec2::distance(positions[i - 1], positions[i]);
  }
  line_->setPositions(points_);
  setLineLength(length);
}

void PlayerVisuals::stopShowingLine() {
  if (line_) line_->setPositionCount(0);
}

}  // namespace project
