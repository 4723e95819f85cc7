/// The game's seedable random generator: the same seed gives the same draws on every platform.
#pragma once

#include <cstdint>

#include "engine/core/vector.hpp"

namespace engine {

/// xoshiro128** seeded through splitmix64. Every draw is plain integer and float arithmetic (no
/// standard distributions, no trigonometry), so replays match across compilers and libraries.
class Random {
 public:
  /// Seed used when none is given; `shared()` starts with it too.
  static constexpr std::uint32_t kDefaultSeed = 0x5eed;

  explicit Random(std::uint32_t seed = kDefaultSeed) { this->seed(seed); }

  /// Restarts the sequence: after `seed(s)` the draws are those of a fresh `Random(s)`.
  void seed(std::uint32_t seed);

  /// The next raw 32 bits.
  std::uint32_t next();
  /// A float in [0, 1], both ends included (24 bits of resolution).
  float value();
  /// A float between `min` and `max`, both included; the bounds may come in either order.
  float range(float min, float max);
  /// An int in [min, max): `max` is excluded, and `min` is returned when `max <= min`. Unbiased.
  int range(int min, int max);
  /// A point uniform over the unit disc (length at most 1).
  Vec2 insideUnitCircle();
  /// A point uniform over the unit ball (length at most 1).
  Vec3 insideUnitSphere();
  /// A direction of length 1, uniform in angle.
  Vec2 onUnitCircle();

  /// The process-wide generator the game draws from. Not thread-safe: the game draws from the
  /// main thread only. Tests that need known draws call `shared().seed(s)` first.
  static Random& shared();

 private:
  std::uint32_t state_[4] = {};
};

}  // namespace engine
