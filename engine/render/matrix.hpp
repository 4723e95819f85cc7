/// A 4 × 4 matrix of floats, column-major as OpenGL takes it, for model and view transforms.
#pragma once

#include <array>

#include "engine/core/quaternion.hpp"
#include "engine/core/vector.hpp"

namespace engine::render {

struct Mat4 {
  /// Column-major: element (row r, column c) is m[c * 4 + r].
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  constexpr Mat4() = default;
  explicit constexpr Mat4(const std::array<float, 16>& values) : m(values) {}

  static constexpr Mat4 identity() { return {}; }
  /// Translation, then rotation, then scale applied to a point: T * R * S.
  static Mat4 trs(Vec3 position, Quat rotation, Vec3 scale);
  static Mat4 translation(Vec3 t);
  static Mat4 scaling(Vec3 s);
  /// Orthographic projection of the box [l, r] × [b, t] × [-n, -f] in eye space onto clip space.
  static Mat4 ortho(float l, float r, float b, float t, float n, float f);

  float operator()(int row, int col) const { return m[col * 4 + row]; }
  float& operator()(int row, int col) { return m[col * 4 + row]; }

  Mat4 operator*(const Mat4& o) const;
  Vec3 transformPoint(Vec3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
            m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
  }
  Vec3 transformDirection(Vec3 d) const {
    return {m[0] * d.x + m[4] * d.y + m[8] * d.z, m[1] * d.x + m[5] * d.y + m[9] * d.z,
            m[2] * d.x + m[6] * d.y + m[10] * d.z};
  }
  /// The point after the projective divide (clip to normalised device coordinates).
  Vec3 projectPoint(Vec3 p) const;
  /// The general inverse; identity for a singular matrix (a scale of 0 hides a thing, it must not
  /// poison the frame with NaNs).
  Mat4 inverse() const;
};

}  // namespace engine::render
