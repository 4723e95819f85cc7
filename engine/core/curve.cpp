#include "engine/core/curve.hpp"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
bool byTime(const Keyframe& a, const Keyframe& b) {
  return a.time < b.time;
}
}  // namespace

float Curve::evaluate(float t) const {
  if (keys.empty()) return 0;
  const Keyframe& first = keys.front();
  const Keyframe& last = keys.back();
  // Written so that a NaN time lands here and reads the first value rather than no segment.
  if (!(t > first.time)) return first.value;
  if (t >= last.time) return last.value;

  // first.time < t < last.time, so the key after t exists and has one before it, strictly
  // earlier: the segment below never has zero length.
  auto right = std::upper_bound(keys.begin(), keys.end(), t,
                                [](float time, const Keyframe& k) { return time < k.time; });
  const Keyframe& k0 = *(right - 1);
  const Keyframe& k1 = *right;

  if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;

  const float span = k1.time - k0.time;
  const float u = (t - k0.time) / span;
  const float u2 = u * u, u3 = u2 * u;
  const float h00 = 2 * u3 - 3 * u2 + 1;
  const float h10 = u3 - 2 * u2 + u;
  const float h01 = -2 * u3 + 3 * u2;
  const float h11 = u3 - u2;
  // Tangents are per second; the Hermite basis works in segment fractions, hence the span.
  return h00 * k0.value + h10 * span * k0.outTangent + h01 * k1.value + h11 * span * k1.inTangent;
}

void Curve::addKey(Keyframe key) {
  keys.insert(std::upper_bound(keys.begin(), keys.end(), key, byTime), key);
}

void Curve::sortKeys() {
  std::stable_sort(keys.begin(), keys.end(), byTime);
}

float Curve::duration() const {
  return keys.size() < 2 ? 0.f : keys.back().time - keys.front().time;
}

Curve Curve::linear(float t0, float v0, float t1, float v1) {
  const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.f;
  Curve c;
  c.addKey({t0, v0, slope, slope});
  c.addKey({t1, v1, slope, slope});
  return c;
}

Curve Curve::constant(float v) {
  Curve c;
  c.addKey({0, v});
  return c;
}

Curve Curve::easeInOut(float t0, float v0, float t1, float v1) {
  Curve c;
  c.addKey({t0, v0});
  c.addKey({t1, v1});
  return c;
}

}  // namespace engine
