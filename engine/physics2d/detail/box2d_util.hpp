// Conversions between the engine's types and Box2D's, shared by the physics2d sources.
#pragma once

#include <box2d/box2d.h>

#include <cmath>
#include <numbers>

#include "engine/core/quaternion.hpp"
#include "engine/core/vector.hpp"

namespace engine::physics2d {
class Collider2D;
class RigidBody2D;
}  // namespace engine::physics2d

namespace engine::physics2d::detail {

constexpr float kRadToDeg = 180.f / std::numbers::pi_v<float>;
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.f;

inline b2Vec2 toB2(Vec2 v) {
  return {v.x, v.y};
}
inline Vec2 fromB2(const b2Vec2& v) {
  return {v.x, v.y};
}
inline bool isFinite(Vec2 v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}
inline bool isFinite(Vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

/// The turn about z of a rotation, in radians (-pi, pi]: where it takes the x axis.
inline float zAngle(const Quat& q) {
  const Vec3 x = q * Vec3{1, 0, 0};
  return std::atan2(x.y, x.x);
}
/// `a` brought into (-pi, pi].
inline float wrapAngle(float a) {
  constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;
  a = std::remainder(a, kTwoPi);
  return a;
}

inline Collider2D* colliderOf(b2Fixture* fixture) {
  return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
}
inline RigidBody2D* rigidBodyOf(b2Body* body) {
  return reinterpret_cast<RigidBody2D*>(body->GetUserData().pointer);
}

}  // namespace engine::physics2d::detail
