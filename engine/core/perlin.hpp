/// Classic 2D gradient noise: smooth pseudo-random values for camera shake and other wobble.
#pragma once

namespace engine {

class Perlin {
 public:
  /// Noise at (x, y), in [0, 1] and mostly within [0.15, 0.85]; exactly 0.5 at integer points.
  /// Features are about one unit wide, so scale the inputs to set the frequency. The same inputs
  /// always give the same value (the lattice is fixed, not seeded); it repeats every 256 units.
  static float noise(float x, float y);
};

}  // namespace engine
