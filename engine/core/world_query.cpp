/*
 * Puts one question, a ray pick or a sphere sweep, to each WorldQuery subsystem and keeps the hit
 * with the smallest distance. Both public functions just wrap their question in a lambda for the
 * shared loop.
 */
#include "engine/core/world_query.hpp"

#include "engine/core/application.hpp"

namespace engine {
namespace {
template <class Ask>
std::optional<WorldHit> nearest(const Application& app, Ask ask) {
  std::optional<WorldHit> best;
  app.eachSubsystemOf<const WorldQuery>([&](const WorldQuery& world) {
    std::optional<WorldHit> hit = ask(world);
    // Strictly less, so the world visited first keeps a tie.
    if (hit && (!best || hit->distance < best->distance)) best = hit;
  });
  return best;
}
}  // namespace

std::optional<WorldHit> pickNearest(const Application& app, const Ray& ray) {
  return nearest(app, [&](const WorldQuery& world) { return world.pick(ray); });
}

std::optional<WorldHit> sweepNearest(const Application& app, Vec3 from, Vec3 to, float radius,
                                     unsigned mask) {
  return nearest(app, [&](const WorldQuery& world) { return world.sweep(from, to, radius, mask); });
}

}  // namespace engine
