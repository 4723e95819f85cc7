/// What the physics worlds answer for the modules that find things in them without knowing them:
/// the pointer's pick and the particles' strikes. Each physics subsystem implements it; the
/// nearest answer of all of them wins.
#pragma once

#include <optional>

#include "engine/core/plane.hpp"
#include "engine/core/vector.hpp"

namespace engine {

class Application;
class SceneObject;

struct WorldHit {
  SceneObject* object = nullptr;
  float distance = 0;  ///< along the ray, or how far the sweep got, world units
  Vec3 point;   ///< a pick: the point under the ray; a sweep: where the sphere's centre stops
  Vec3 normal;  ///< a sweep: the struck surface's normal, towards the sphere
};

class WorldQuery {
 public:
  /// The collider under `ray` nearest its origin, on any layer, triggers included.
  virtual std::optional<WorldHit> pick(const Ray& ray) const = 0;
  /// The first collider on a layer of `mask` that a sphere of `radius` moving from `from` to `to`
  /// strikes (`to` differs from `from`).
  virtual std::optional<WorldHit> sweep(Vec3 from, Vec3 to, float radius, unsigned mask) const = 0;

 protected:
  ~WorldQuery() = default;
};

/// The nearest answer of every world of `app`; on a tie, the one that runs first in the frame
/// (the 2D world before the 3D one).
std::optional<WorldHit> pickNearest(const Application& app, const Ray& ray);
std::optional<WorldHit> sweepNearest(const Application& app, Vec3 from, Vec3 to, float radius,
                                     unsigned mask);

}  // namespace engine
