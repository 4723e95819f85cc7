#include "engine/render/detail/particle_collision.hpp"

#include <cmath>

#include "engine/core/application.hpp"
#include "engine/physics2d/collider2d.hpp"
#include "engine/physics2d/physics2d.hpp"
#include "engine/physics3d/collider3d.hpp"
#include "engine/physics3d/physics3d.hpp"
#include "engine/render/plane.hpp"

namespace engine::render::detail {
namespace {
// Casts need a width; a particle of no size still strikes what it passes through.
constexpr float kMinRadius = 1e-3f;
}  // namespace

std::optional<ParticleHit> castParticle(Vec3 from, Vec3 to, float radius, unsigned mask) {
  Application* app = Application::currentOrNull();
  const Vec3 move = to - from;
  const float length = move.length();
  if (!app || !(length > 1e-6f)) return std::nullopt;
  std::optional<ParticleHit> best;
  float bestFraction = 2;

  // The playfield's colliders, in its plane: solid ones only, as triggers are not surfaces.
  if (const auto* world2d = app->findSubsystem<physics2d::Physics2D>()) {
    const Vec2 flat = move.xy();
    const float flatLength = flat.length();
    if (flatLength > 1e-6f) {
      for (const physics2d::CastHit2D& hit : world2d->circleCastAll(
               from.xy(), std::max(radius, kMinRadius), flat / flatLength, flatLength, mask)) {
        if (!hit.collider || hit.collider->isTrigger()) continue;
        // A particle resting on a surface and leaving it (after a bounce) strikes nothing.
        if (Vec2::dot(flat, hit.normal) >= 0) continue;
        const float f = hit.fraction;
        bestFraction = f;
        best = ParticleHit{from + move * f, Vec3(hit.normal).normalized(),
                           &hit.collider->sceneObject()};
        break;  // nearest first
      }
    }
  }
  // The 3D colliders (debris, and volumes such as a coin's target), triggers included.
  if (const auto* world3d = app->findSubsystem<physics3d::Physics3D>()) {
    const Ray ray(from, move);
    if (auto hit = world3d->raycast(ray, length + radius, mask); hit && hit->collider) {
      const float f = std::max(0.f, hit->distance - radius) / length;
      if (f < bestFraction)
        best = ParticleHit{ray.getPoint(std::max(0.f, hit->distance - radius)), -ray.direction,
                           &hit->collider->sceneObject()};
    }
  }
  return best;
}

}  // namespace engine::render::detail
