#include "game/gameplay/dash_forecast.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/application.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics2d/circle_collider2d.hpp"
#include "engine/physics2d/physics2d.hpp"
#include "engine/physics2d/rigid_body2d.hpp"
#include "game/gameplay/enemy_controller.hpp"
#include "game/gameplay/entity_visuals.hpp"
#include "game/gameplay/player_controller.hpp"
#include "game/utility/extensions.hpp"

namespace project {

using engine::Vec2;

namespace {

// Longest dash followed, in physics steps, and the speed at which a coasting body counts as
// at rest.
constexpr int kMaxSteps = 1200;
constexpr float kRestSpeed = 0.05f;

// Whether a dash along `dir` at `speed` slashes `enemy` rather than bouncing off it.
bool slashes(const EnemyController& enemy, const PlayerController& player, Vec2 dir, float speed) {
  if (!enemy.killeableNow() || speed <= enemy.killMinReqSpeed()) return false;
  if (!enemy.isSolid()) return true;
  const Vec2 facing = enemy.visuals() ? enemy.visuals()->lookDir().normalized() : Vec2(0, -1);
  (void)player;
  return Vec2::dot(dir, facing) >= enemy.killableDotProduct();
}

}  // namespace

DashForecast forecastDash(const PlayerController& player, Vec2 dir, float speed) {
  DashForecast out;
  const engine::physics2d::RigidBody2D* rb = player.rb();
  Vec2 p = rb ? rb->position() : player.transform().position().xy();
  out.end = p;
  if (!rb || dir.sqrLength() < 1e-10f || !std::isfinite(speed)) return out;
  engine::Application& app = player.app();
  const auto& physics = app.subsystem<engine::physics2d::Physics2D>();
  const auto* circle = dynamic_cast<const engine::physics2d::CircleCollider2D*>(player.coll());
  const float radius =
      circle ? circle->radius() * std::abs(player.transform().lossyScale().x) : 0.4f;
  const unsigned mask = player.coll() ? physics.collisionMask(player.sceneObject().layer())
                                      : engine::physics2d::Physics2D::kDefaultRaycastLayers;
  const float h = app.time().fixedDeltaTime();
  const float drag = rb->linearDrag();
  Vec2 v = rb->velocity() * player.keptVelocityShare() + dir.normalized() * speed;

  for (int step = 0; step < kMaxSteps; ++step) {
    // As the body's step does it: the cap, then the drag, then the move.
    if (v.length() > player.maxVelocity) v = v.normalized() * player.maxVelocity;
    v = v * (1 / (1 + h * drag));
    const float length = v.length() * h;
    if (v.length() < kRestSpeed) break;
    bool stopped = false;
    for (const auto& hit : physics.circleCastAll(p, radius, v.normalized(), length, mask)) {
      const engine::physics2d::Collider2D* c = hit.collider;
      if (!c || c->isTrigger() || c == player.coll()) continue;
      auto* enemy = c->sceneObject().getComponentInParent<EnemyController>();
      if (enemy) {
        if (enemy->dead() ||
            std::find(out.slashed.begin(), out.slashed.end(), enemy) != out.slashed.end())
          continue;
        if (!enemy->hurtsOnTouch && slashes(*enemy, player, v.normalized(), v.length())) {
          out.slashed.push_back(enemy);
          // The kill boost: never slower, at least its floor.
          const float s = v.length();
          const Vec2 keep = player.killVelocityKeep();
          const float target = std::clamp(s + player.killVelocityGain(), keep.x, keep.y);
          if (target > s) v = v.normalized() * target;
          continue;
        }
        out.stoppedBy = enemy;
      }
      out.end = hit.centroid;
      stopped = true;
      break;
    }
    if (stopped) return out;
    p += v * h;
  }
  out.end = p;
  return out;
}

}  // namespace project
