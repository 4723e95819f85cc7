/// Rays and infinite planes in world space; the playfield is the plane z = 0.
#pragma once

#include <cmath>
#include <optional>

#include "engine/core/vector.hpp"

namespace engine {

/// A half-line from `origin` along `direction` (unit length, or zero for a degenerate ray).
struct Ray {
  Vec3 origin;
  Vec3 direction;

  Ray() = default;
  /// `direction` is normalised here.
  Ray(Vec3 origin_, Vec3 direction_) : origin(origin_), direction(direction_.normalized()) {}

  /// The point `distance` world units along the ray.
  Vec3 getPoint(float distance) const { return origin + direction * distance; }
};

/// The points p with dot(normal, p) + distance = 0. `Plane({0, 0, 1}, 0)` is the playfield.
struct Plane {
  Vec3 normal{0, 0, 1};
  float distance = 0;

  Plane() = default;
  /// `normal` is normalised here; `distance` is the signed distance of the origin from the plane
  /// along the normal.
  Plane(Vec3 normal_, float distance_) : normal(normal_.normalized()), distance(distance_) {}
  /// The plane through `point` facing `normal`.
  Plane(Vec3 normal_, Vec3 point) : normal(normal_.normalized()) {
    distance = -Vec3::dot(normal, point);
  }

  /// Signed distance of `point` (positive on the side the normal points to).
  float getDistanceToPoint(Vec3 point) const { return Vec3::dot(normal, point) + distance; }
  bool getSide(Vec3 point) const { return getDistanceToPoint(point) > 0; }
  Vec3 closestPointOnPlane(Vec3 point) const { return point - normal * getDistanceToPoint(point); }

  /// How far along `ray` it meets the plane, or nothing when it runs parallel to it or away from
  /// it (the plane lies behind the origin).
  std::optional<float> raycast(const Ray& ray) const {
    const float facing = Vec3::dot(ray.direction, normal);
    if (std::abs(facing) < 1e-6f) return std::nullopt;
    const float enter = -getDistanceToPoint(ray.origin) / facing;
    if (!(enter >= 0)) return std::nullopt;  // also NaN from a degenerate ray
    return enter;
  }
};

}  // namespace engine
