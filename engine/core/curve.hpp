/// A keyframed animation curve: a value over time, through Hermite segments between keys.
#pragma once

#include <vector>

namespace engine {

/// One key of a `Curve`. Tangents are slopes in value units per second (per unit of `time`).
struct Keyframe {
  float time = 0;
  float value = 0;
  /// Slope arriving at this key (used by the segment to its left).
  float inTangent = 0;
  /// Slope leaving this key (used by the segment to its right).
  float outTangent = 0;
};

class Curve {
 public:
  /// The keys in increasing time order. Code that fills this directly (the content reader) calls
  /// `sortKeys()` afterwards; `addKey` keeps the order by itself.
  std::vector<Keyframe> keys;

  /// The value at time `t`: 0 without keys, the key's value with one key, the first or last value
  /// before the first or after the last key. Between two keys, a cubic Hermite through both values
  /// with the left key's out tangent and the right key's in tangent. A segment with an infinite
  /// tangent on either side holds the left value (a step).
  float evaluate(float t) const;

  /// Inserts `key` in time order, after any key with the same time.
  void addKey(Keyframe key);
  /// Sorts the keys by time; keys with equal times keep their order.
  void sortKeys();
  /// Seconds from the first key to the last; 0 with fewer than two keys.
  float duration() const;

  /// A straight line from (t0, v0) to (t1, v1): both tangents are the slope.
  static Curve linear(float t0, float v0, float t1, float v1);
  /// `v` at all times (a single key at time 0).
  static Curve constant(float v);
  /// From (t0, v0) to (t1, v1), flat at both ends (zero tangents): slow, fast, slow.
  static Curve easeInOut(float t0, float v0, float t1, float v1);
};

}  // namespace engine
