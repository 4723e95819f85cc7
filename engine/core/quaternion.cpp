#include "engine/core/quaternion.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.f;
constexpr float kRadToDeg = 180.f / std::numbers::pi_v<float>;

float wrapDegrees(float d) {
  d = std::fmod(d, 360.f);
  if (d < 0) d += 360.f;
  // fmod of a tiny negative value can round up to exactly 360.
  return d >= 360.f ? 0.f : d;
}
}  // namespace

Quat Quat::angleAxis(float degrees, Vec3 axis) {
  Vec3 n = axis.normalized();
  if (n.sqrLength() == 0) return {};
  float half = degrees * kDegToRad * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::euler(Vec3 d) {
  // Z, then X, then Y: q = qy * qx * qz.
  return angleAxis(d.y, {0, 1, 0}) * angleAxis(d.x, {1, 0, 0}) * angleAxis(d.z, {0, 0, 1});
}

Vec3 Quat::eulerAngles() const {
  // Inverse of q = qy * qx * qz, read off the rotation matrix. The pitch comes from atan2 rather
  // than asin so that it stays exact close to +-90 degrees.
  float sinX = std::clamp(2.f * (w * x - y * z), -1.f, 1.f);
  float r02 = 2.f * (x * z + w * y), r22 = 1.f - 2.f * (x * x + y * y);
  float cosX = std::sqrt(r02 * r02 + r22 * r22);
  float ex = std::atan2(sinX, cosX) * kRadToDeg, ey, ez;
  if (cosX > 1e-6f) {
    ey = std::atan2(r02, r22) * kRadToDeg;
    ez = std::atan2(2.f * (x * y + w * z), 1.f - 2.f * (x * x + z * z)) * kRadToDeg;
  } else {  // gimbal lock: fold z into y
    ey = -std::atan2(2.f * (x * z - w * y), 1.f - 2.f * (y * y + z * z)) * kRadToDeg;
    ez = 0;
  }
  return {wrapDegrees(ex), wrapDegrees(ey), wrapDegrees(ez)};
}

Quat Quat::fromTo(Vec3 from, Vec3 to) {
  Vec3 a = from.normalized(), b = to.normalized();
  if (a.sqrLength() == 0 || b.sqrLength() == 0) return {};
  float d = Vec3::dot(a, b);
  if (d < -0.999999f) {
    Vec3 axis = Vec3::cross({1, 0, 0}, a);
    if (axis.sqrLength() < 1e-6f) axis = Vec3::cross({0, 1, 0}, a);
    return angleAxis(180.f, axis);
  }
  Vec3 c = Vec3::cross(a, b);
  return Quat{c.x, c.y, c.z, 1.f + d}.normalized();
}

Quat Quat::slerp(Quat a, Quat b, float t) {
  t = std::clamp(t, 0.f, 1.f);
  float cosTheta = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  if (cosTheta < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    cosTheta = -cosTheta;
  }
  if (cosTheta > 0.9995f) {
    return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                a.w + (b.w - a.w) * t}
        .normalized();
  }
  float theta = std::acos(cosTheta);
  float sa = std::sin((1 - t) * theta) / std::sin(theta);
  float sb = std::sin(t * theta) / std::sin(theta);
  return {a.x * sa + b.x * sb, a.y * sa + b.y * sb, a.z * sa + b.z * sb, a.w * sa + b.w * sb};
}

float Quat::angle(Quat a, Quat b) {
  // atan2 of the relative rotation keeps small angles exact, where acos of a dot near 1 does not.
  Quat r = a.inverse() * b;
  float v = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
  return 2.f * std::atan2(v, std::abs(r.w)) * kRadToDeg;
}

}  // namespace engine
