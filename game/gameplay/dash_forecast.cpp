#include "game/gameplay/dash_forecast.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/application.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics2d/circle_collider2d.hpp"
#include "engine/physics2d/physics2d.hpp"
#include "engine/physics2d/rigid_body2d.hpp"
#include "game/gameplay/bumper.hpp"
#include "game/gameplay/enemy_controller.hpp"
#include "game/gameplay/entity_visuals.hpp"
#include "game/gameplay/player_controller.hpp"

namespace project {

using engine::Vec2;
using engine::physics2d::CastHit2D;
using engine::physics2d::Collider2D;

namespace {

// Longest dash followed, in physics steps, and the speed at which a coasting body counts as
// at rest.
constexpr int kMaxSteps = 1200;
constexpr float kRestSpeed = 0.05f;
// Longest look ahead along the way, in world units (a room is about 14 across).
constexpr float kMaxLook = 40;
// Walls met within one step (a corner takes two).
constexpr int kMaxLegsPerStep = 4;
// Box2D's default: a hit slower than this along the normal does not bounce, it slides.
constexpr float kRestitutionThreshold = 1;
// Casts start this far off the surfaces the body touches (see `clearOf`), and a bounce leaves
// the centre this far off the surface it bounced off.
constexpr float kSkin = 1e-3f;

// Walls, props: what the dash bounces off rather than slashes or pushes.
bool isSurface(const Collider2D& c) {
  const auto* body = c.attachedRigidbody();
  return (!body || body->bodyType() != engine::physics2d::BodyType2D::Dynamic) &&
         !c.sceneObject().getComponentInParent<EnemyController>();
}

// Box2D leaves a resting or sliding body a hair inside the surface it touches. A cast from
// there meets that surface at once, and the query keeps only the nearest hit of a collider, so
// the rest of it (a room's walls are one collider) would go unseen. The cast starts from `p`
// moved just clear of what it touches.
Vec2 clearOf(const engine::physics2d::Physics2D& physics, Vec2 p, float radius, unsigned mask,
             const Collider2D* own) {
  const float reach = radius + kSkin;
  for (int pass = 0; pass < 2; ++pass) {  // a corner touches two sides
    bool moved = false;
    for (const auto& o : physics.overlapCircle(p, reach, mask)) {
      if (!o.collider || o.collider == own || o.collider->isTrigger() || !isSurface(*o.collider))
        continue;
      const Vec2 away = p - o.point;
      const float d = away.length();
      if (d > 1e-6f && d < reach) {
        p = o.point + away * (reach / d);
        moved = true;
      }
    }
    if (!moved) break;
  }
  return p;
}

// Whether a dash along `dir` at `speed` slashes `enemy` rather than bouncing off it.
bool slashes(const EnemyController& enemy, Vec2 dir, float speed) {
  if (!enemy.killeableNow() || speed <= enemy.killMinReqSpeed()) return false;
  if (!enemy.isSolid()) return true;
  const Vec2 facing = enemy.visuals() ? enemy.visuals()->lookDir().normalized() : Vec2(0, -1);
  return Vec2::dot(dir, facing) >= enemy.killableDotProduct();
}

// The velocity after a hit on a still surface with normal `n` (towards the body), as Box2D's
// solver leaves a body that does not turn: the normal part reversed and scaled by the
// restitution (above the threshold), the tangent part cut by friction's share of the impulse.
Vec2 bounced(Vec2 v, Vec2 n, float restitution, float friction) {
  const float vn = Vec2::dot(v, n);
  const Vec2 vt = v - n * vn;
  const float out = vn < -kRestitutionThreshold ? -restitution * vn : 0;
  const float tangent = vt.length();
  const float cut = std::min(tangent, friction * (out - vn));
  return n * out + (tangent > 0 ? vt * ((tangent - cut) / tangent) : Vec2{});
}

}  // namespace

DashForecast forecastDash(const PlayerController& player, Vec2 dir, float speed) {
  DashForecast out;
  const engine::physics2d::RigidBody2D* rb = player.rb();
  Vec2 p = rb ? rb->position() : player.transform().position().xy();
  out.end = p;
  out.path.push_back(p);
  auto endAt = [&out](Vec2 at) {
    out.end = at;
    out.path.push_back(at);
    return out;
  };
  if (!rb || dir.sqrLength() < 1e-10f || !std::isfinite(speed)) return endAt(p);
  engine::Application& app = player.app();
  const auto& physics = app.subsystem<engine::physics2d::Physics2D>();
  const Collider2D* own = player.coll();
  const auto* circle = dynamic_cast<const engine::physics2d::CircleCollider2D*>(own);
  const float radius =
      circle ? circle->radius() * std::abs(player.transform().lossyScale().x) : 0.4f;
  const unsigned mask = own ? physics.collisionMask(player.sceneObject().layer())
                            : engine::physics2d::Physics2D::kDefaultRaycastLayers;
  const float ownBounciness = own ? own->bounciness() : 0;
  const float ownFriction = own ? own->friction() : 0;
  const float mass = rb->mass() > 0 ? rb->mass() : 1;
  const float h = app.time().fixedDeltaTime();
  const float drag = rb->linearDrag();
  Vec2 v = rb->velocity() * player.keptVelocityShare() + dir.normalized() * speed;
  p = clearOf(physics, p, radius, mask, own);
  int bounces = 0;
  // Bumpers hit in this step: their kicks come after it, as their contact messages do.
  std::vector<const Bumper*> kicks;
  // How far ahead along the way the body goes now nothing waits: the drag does not turn it, so
  // one cast as far as it could coast spares the casts of the steps up to the first hit.
  float freeAhead = 0;

  for (int step = 0; step < kMaxSteps; ++step) {
    // As the body's step does it: the cap, then the drag, then the move.
    if (v.length() > player.maxVelocity) v = v.normalized() * player.maxVelocity;
    v = v * (1 / (1 + h * drag));
    if (v.length() < kRestSpeed) break;
    kicks.clear();
    float left = h;  // of this step, after the walls met in it
    for (int leg = 0; leg < kMaxLegsPerStep && left > 0; ++leg) {
      const float s = v.length();
      if (s <= 0) break;
      const Vec2 u = v / s;
      const float travel = s * left;
      if (travel < freeAhead) {
        p += v * left;
        freeAhead -= travel;
        break;
      }
      const float look = travel + (drag > 0 ? std::min(s / drag, kMaxLook) : kMaxLook);
      freeAhead = look;
      const CastHit2D* wall = nullptr;
      const auto hits = physics.circleCastAll(p, radius, u, look, mask);
      for (const CastHit2D& hit : hits) {
        const Collider2D* c = hit.collider;
        if (!c || c->isTrigger() || c == own) continue;
        auto* enemy = c->sceneObject().getComponentInParent<EnemyController>();
        // Touching a wall and leaving (or sliding along) it is no hit. An enemy touched is:
        // a dash answers every enemy the player touches, whichever way it goes.
        if (!enemy && Vec2::dot(u, hit.normal) > -1e-4f) continue;
        if (enemy && (enemy->dead() || std::find(out.slashed.begin(), out.slashed.end(), enemy) !=
                                           out.slashed.end()))
          continue;
        if (hit.distance > travel) {
          freeAhead = hit.distance;  // met in a later step
          break;
        }
        if (enemy) {
          if (!enemy->hurtsOnTouch && slashes(*enemy, u, v.length())) {
            out.slashed.push_back(enemy);
            // The kill boost: never slower, at least its floor.
            const float now = v.length();
            const Vec2 keep = player.killVelocityKeep();
            const float target = std::clamp(now + player.killVelocityGain(), keep.x, keep.y);
            if (target > now) v = v.normalized() * target;
            continue;
          }
          out.stoppedBy = enemy;
          return endAt(hit.centroid);
        }
        // A body the dash would push about goes its own way: the forecast ends on it.
        if (!isSurface(*c)) return endAt(hit.centroid);
        wall = &hit;
        break;
      }
      if (!wall) {
        p += v * left;
        freeAhead -= v.length() * left;
        break;
      }
      freeAhead = 0;
      if (bounces == kMaxForecastBounces) return endAt(wall->centroid);
      ++bounces;
      out.path.push_back(wall->centroid);
      left = std::max(0.f, left - wall->distance / s);
      p = wall->centroid + wall->normal * kSkin;
      const Collider2D& c = *wall->collider;
      // Box2D's mixing: the larger bounciness, the geometric mean of the frictions.
      v = bounced(v, wall->normal, std::max(ownBounciness, c.bounciness()),
                  std::sqrt(ownFriction * c.friction()));
      if (const auto* bumper = c.sceneObject().getComponent<Bumper>()) kicks.push_back(bumper);
    }
    for (const Bumper* b : kicks)
      v += (p - b->transform().position().xy()).normalized() * (b->bounceVelocity() / mass);
    if (!kicks.empty()) freeAhead = 0;
  }
  return endAt(p);
}

}  // namespace project
