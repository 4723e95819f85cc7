#include "engine/render/detail/particle_collision.hpp"

#include "engine/core/application.hpp"
#include "engine/core/world_query.hpp"

namespace engine::render::detail {

std::optional<ParticleHit> castParticle(Vec3 from, Vec3 to, float radius, unsigned mask) {
  Application* app = Application::currentOrNull();
  if (!app || !((to - from).length() > 1e-6f)) return std::nullopt;
  // The playfield's solid colliders, and the 3D ones (debris, and volumes such as a coin's
  // target), triggers included.
  const std::optional<WorldHit> hit = sweepNearest(*app, from, to, radius, mask);
  if (!hit) return std::nullopt;
  return ParticleHit{hit->point, hit->normal, hit->object};
}

}  // namespace engine::render::detail
