#include "engine/core/random.hpp"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
constexpr std::uint32_t rotl(std::uint32_t v, int k) {
  return (v << k) | (v >> (32 - k));
}

std::uint64_t splitmix64(std::uint64_t& s) {
  std::uint64_t z = (s += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

// A coordinate in [-1, 1] for the rejection samplers.
float signedUnit(Random& r) {
  return r.value() * 2.f - 1.f;
}
}  // namespace

void Random::seed(std::uint32_t seed) {
  // splitmix spreads even tiny seeds (0, 1, 2) over the whole state and never leaves it all zero,
  // the one state xoshiro cannot leave.
  std::uint64_t s = seed;
  std::uint64_t a = splitmix64(s), b = splitmix64(s);
  state_[0] = static_cast<std::uint32_t>(a);
  state_[1] = static_cast<std::uint32_t>(a >> 32);
  state_[2] = static_cast<std::uint32_t>(b);
  state_[3] = static_cast<std::uint32_t>(b >> 32);
}

std::uint32_t Random::next() {
  const std::uint32_t result = rotl(state_[1] * 5, 7) * 9;
  const std::uint32_t t = state_[1] << 9;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = rotl(state_[3], 11);
  return result;
}

float Random::value() {
  // The top 24 bits over 2^24 - 1: both 0 and 1 can come out, and each step is exact in a float.
  constexpr float kMax = static_cast<float>((1u << 24) - 1);
  return static_cast<float>(next() >> 8) / kMax;
}

float Random::range(float min, float max) {
  float t = value();
  if (t >= 1.f) return max;
  float lo = std::min(min, max), hi = std::max(min, max);
  // Rounding in min + span * t can step one ulp past a bound.
  return std::clamp(min + (max - min) * t, lo, hi);
}

int Random::range(int min, int max) {
  if (max <= min) return min;
  const std::uint32_t span =
      static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - static_cast<std::int64_t>(min));
  // Lemire's multiply-and-reject: no modulo bias, and usually a single draw.
  std::uint64_t m = static_cast<std::uint64_t>(next()) * span;
  std::uint32_t low = static_cast<std::uint32_t>(m);
  if (low < span) {
    const std::uint32_t threshold = (0u - span) % span;
    while (low < threshold) {
      m = static_cast<std::uint64_t>(next()) * span;
      low = static_cast<std::uint32_t>(m);
    }
  }
  return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(m >> 32));
}

Vec2 Random::insideUnitCircle() {
  // Rejection from the square rather than radius and angle: uniform by construction and free of
  // sin/cos, whose last bits differ between maths libraries.
  for (;;) {
    Vec2 p{signedUnit(*this), signedUnit(*this)};
    if (p.sqrLength() <= 1.f) return p;
  }
}

Vec3 Random::insideUnitSphere() {
  for (;;) {
    Vec3 p{signedUnit(*this), signedUnit(*this), signedUnit(*this)};
    if (p.sqrLength() <= 1.f) return p;
  }
}

Vec2 Random::onUnitCircle() {
  // A point of the disc projected outwards; points too near the centre would give a poor direction.
  for (;;) {
    Vec2 p{signedUnit(*this), signedUnit(*this)};
    float sq = p.sqrLength();
    if (sq <= 1.f && sq > 1e-4f) return p / std::sqrt(sq);
  }
}

Random& Random::shared() {
  static Random instance;
  return instance;
}

}  // namespace engine
