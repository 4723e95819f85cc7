/// A rotation as a unit quaternion, with Euler-angle helpers in degrees.
#pragma once

#include <cmath>

#include "engine/core/vector.hpp"

namespace engine {

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;

  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  constexpr bool operator==(const Quat&) const = default;

  static constexpr Quat identity() { return {}; }
  /// Rotation of `degrees` about `axis` (normalised here; a zero axis gives identity).
  static Quat angleAxis(float degrees, Vec3 axis);
  /// From Euler angles in degrees, applied z first, then x, then y (the usual game-engine order).
  static Quat euler(Vec3 degrees);
  static Quat euler(float x, float y, float z) { return euler({x, y, z}); }
  /// Rotation that turns `from` onto `to`.
  static Quat fromTo(Vec3 from, Vec3 to);
  static Quat slerp(Quat a, Quat b, float t);
  static float angle(Quat a, Quat b);

  /// Euler angles in degrees, each in [0, 360), matching `euler`.
  Vec3 eulerAngles() const;
  Quat inverse() const { return {-x, -y, -z, w}; }
  Quat normalized() const {
    const float len = std::sqrt(x * x + y * y + z * z + w * w);
    if (len < 1e-8f) return {};
    // Most rotations given to a transform are unit already: dividing by 1 would change nothing.
    if (len == 1) return *this;
    return {x / len, y / len, z / len, w / len};
  }

  Quat operator*(Quat o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
            w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
  }
  Vec3 operator*(Vec3 v) const {
    Vec3 q{x, y, z};
    Vec3 t = Vec3::cross(q, v) * 2.f;
    return v + t * w + Vec3::cross(q, t);
  }
};

}  // namespace engine
