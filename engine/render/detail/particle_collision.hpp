// How particles find the colliders they strike: 2D colliders on the playfield and 3D colliders.
#pragma once

#include <optional>

#include "engine/core/vector.hpp"

namespace engine {
class SceneObject;
}

namespace engine::render::detail {

struct ParticleHit {
  Vec3 point;   // where the particle's centre stops, in world space
  Vec3 normal;  // of the struck surface, towards the particle
  SceneObject* object = nullptr;
};

/// The first collider on a layer of `mask` that a particle of `radius` strikes while moving
/// from `from` to `to` (world space).
std::optional<ParticleHit> castParticle(Vec3 from, Vec3 to, float radius, unsigned mask);

}  // namespace engine::render::detail
