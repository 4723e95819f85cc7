/*
 * Checks the seeded random generator, the gradient noise and the keyframed curves against known
 * values and expected distributions. The random tests use generators with fixed seeds, so a
 * statistical check gives the same result on each run. Sequences are compared value for value,
 * while distributions are counted into cells and held against their fair share. The noise tests
 * probe the field at lattice points and between them. The curve tests build curves key by key or
 * write the keys directly, then compare evaluated values and slopes with known numbers.
 */
#include "engine/core/random.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <map>
#include <vector>

#include "engine/core/curve.hpp"
#include "engine/core/perlin.hpp"

using engine::Curve;
using engine::Keyframe;
using engine::Perlin;
using engine::Random;
using engine::Vec2;
using engine::Vec3;

namespace {

// Large enough for the tolerances below: a cell expected to hold 0.25 of the draws has a standard
// deviation of about 0.0014 here, far inside the 0.01 allowed. With far fewer draws, chance alone
// could fail a test.
constexpr int kDraws = 100000;

TEST(Random, SameSeedSameSequence) {
  for (std::uint32_t seed : {0u, 1u, 0x5eedu, 0xffffffffu}) {
    Random a(seed), b(seed);
    for (int i = 0; i < 1000; ++i) {
      ASSERT_EQ(a.next(), b.next()) << "seed " << seed << " draw " << i;
      ASSERT_EQ(a.range(-5, 17), b.range(-5, 17));
      ASSERT_EQ(a.insideUnitCircle(), b.insideUnitCircle());
    }
    // Reseeding restarts the sequence of a fresh generator.
    Random fresh(seed);
    a.seed(seed);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(a.value(), fresh.value());
  }
  Random a(1), b(2);
  int same = 0;
  for (int i = 0; i < 100; ++i) same += a.next() == b.next();
  EXPECT_LT(same, 3);
}

TEST(Random, SequenceIsFixedForASeed) {
  // Recorded replays and bot runs depend on these draws; a change here breaks every recording.
  Random r(Random::kDefaultSeed);
  std::vector<std::uint32_t> first;
  for (int i = 0; i < 4; ++i) first.push_back(r.next());
  Random d;
  for (std::uint32_t v : first) EXPECT_EQ(d.next(), v);
  EXPECT_EQ(first,
            (std::vector<std::uint32_t>{0xc4ca4d58u, 0x4550178cu, 0x96dbbf6du, 0xaaa01385u}));
}

TEST(Random, ZeroSeedStillVaries) {
  Random r(0);
  std::uint32_t seen = 0, bits = 0;
  for (int i = 0; i < 64; ++i) {
    std::uint32_t v = r.next();
    // Gathers each bit that was ever set: over 64 draws a working bit stays 0 with a chance of
    // 2^-64, so a gap in the mask means a stuck bit. The variable bits counts non-zero draws, not
    // bits.
    seen |= v;
    bits += v != 0;
  }
  EXPECT_EQ(seen, 0xffffffffu);
  EXPECT_EQ(bits, 64u);
}

TEST(Random, IntRangeIsUpperExclusiveAndCoversEveryValue) {
  struct Case {
    int min, max;
  };
  // The ranges include one across zero, one holding a single value and one wholly negative. In
  // {-3, 4}, rounding towards zero instead of down would give 0 a double share and starve -3.
  const Case cases[] = {{0, 2}, {-3, 4}, {10, 11}, {-7, -2}, {0, 10}};
  Random r(42);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "range(" << c.min << ", " << c.max << ")");
    std::map<int, int> counts;
    for (int i = 0; i < kDraws; ++i) {
      int v = r.range(c.min, c.max);
      ASSERT_GE(v, c.min);
      ASSERT_LT(v, c.max);
      ++counts[v];
    }
    const int values = c.max - c.min;
    EXPECT_EQ(static_cast<int>(counts.size()), values);
    // Each value near its fair share: catches a skewed or truncated mapping.
    const double fair = static_cast<double>(kDraws) / values;
    for (auto [v, n] : counts) EXPECT_NEAR(n, fair, fair * 0.05) << "value " << v;
  }
}

TEST(Random, IntRangeEdges) {
  Random r(7);
  for (int i = 0; i < 1000; ++i) {
    ASSERT_EQ(r.range(5, 5), 5);
    ASSERT_EQ(r.range(5, 2), 5);
    ASSERT_EQ(r.range(INT_MIN, INT_MIN + 1), INT_MIN);
    ASSERT_EQ(r.range(INT_MAX - 1, INT_MAX), INT_MAX - 1);
  }
  // The full int span: no overflow, both halves reached.
  bool negative = false, positive = false;
  for (int i = 0; i < 1000; ++i) {
    // Here max - min is 4294967295, which does not fit an int, so a plain signed subtraction for
    // the width would overflow.
    int v = r.range(INT_MIN, INT_MAX);
    ASSERT_LT(v, INT_MAX);
    negative |= v < 0;
    positive |= v > 0;
  }
  EXPECT_TRUE(negative && positive);
}

TEST(Random, FloatRangeStaysWithinInclusiveBounds) {
  struct Case {
    float min, max;
  };
  // Reversed bounds such as {3, 1} are accepted here and still span 1 to 3, unlike the int range,
  // which returns min; {4, 4} checks a zero span.
  const Case cases[] = {{0, 1}, {-2.5f, 2.5f}, {0.1f, 0.3f}, {3, 1}, {-1e6f, 1e6f}, {4, 4}};
  Random r(99);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "range(" << c.min << ", " << c.max << ")");
    const float lo = std::min(c.min, c.max), hi = std::max(c.min, c.max);
    float seenLo = hi, seenHi = lo;
    double sum = 0;
    for (int i = 0; i < kDraws; ++i) {
      float v = r.range(c.min, c.max);
      ASSERT_GE(v, lo);
      ASSERT_LE(v, hi);
      seenLo = std::min(seenLo, v);
      seenHi = std::max(seenHi, v);
      sum += v;
    }
    const float span = hi - lo;
    // The draws must come within 0.1% of both ends; missing such a strip in 100000 uniform draws
    // has a chance of about e^-100.
    EXPECT_LE(seenLo, lo + span * 0.001f);
    EXPECT_GE(seenHi, hi - span * 0.001f);
    EXPECT_NEAR(sum / kDraws, (lo + hi) / 2.0, span * 0.01 + 1e-6);
  }
}

TEST(Random, ValueIsInUnitInterval) {
  Random r(3);
  for (int i = 0; i < kDraws; ++i) {
    float v = r.value();
    ASSERT_GE(v, 0.f);
    ASSERT_LE(v, 1.f);
  }
}

// Fractions of the draws in each quadrant (or octant) and within half the radius.
struct Spread {
  std::vector<double> cells;
  double inner = 0;
};

TEST(Random, InsideUnitCircleIsUniformOverTheDisc) {
  Random r(5);
  Spread s{std::vector<double>(4, 0)};
  for (int i = 0; i < kDraws; ++i) {
    Vec2 p = r.insideUnitCircle();
    ASSERT_LE(p.sqrLength(), 1.f);
    // The signs of the coordinates form the index, one bit each: (-0.2, 0.5) goes to cell 1 and
    // (-0.2, -0.5) to cell 3.
    s.cells[(p.x < 0) + 2 * (p.y < 0)] += 1.0 / kDraws;
    s.inner += p.sqrLength() < 0.25f ? 1.0 / kDraws : 0;
  }
  for (double f : s.cells) EXPECT_NEAR(f, 0.25, 0.01);
  // Uniform over the area puts a quarter within half the radius (a uniform radius would put half).
  EXPECT_NEAR(s.inner, 0.25, 0.01);
}

TEST(Random, InsideUnitSphereIsUniformOverTheBall) {
  Random r(6);
  Spread s{std::vector<double>(8, 0)};
  for (int i = 0; i < kDraws; ++i) {
    Vec3 p = r.insideUnitSphere();
    ASSERT_LE(p.sqrLength(), 1.f);
    s.cells[(p.x < 0) + 2 * (p.y < 0) + 4 * (p.z < 0)] += 1.0 / kDraws;
    s.inner += p.sqrLength() < 0.25f ? 1.0 / kDraws : 0;
  }
  for (double f : s.cells) EXPECT_NEAR(f, 0.125, 0.01);
  EXPECT_NEAR(s.inner, 0.125, 0.01);
}

TEST(Random, OnUnitCircleHasLengthOneInEveryDirection) {
  Random r(8);
  std::vector<double> sectors(8, 0);
  for (int i = 0; i < kDraws; ++i) {
    Vec2 p = r.onUnitCircle();
    ASSERT_NEAR(p.length(), 1.f, 1e-5f);
    float angle = std::atan2(p.y, p.x) + 3.14159265f;
    // The angle runs from 0 to 2 pi after the shift, and its top end would map to sector 8, so it
    // is clamped into the last one.
    int sector = std::min(7, static_cast<int>(angle / (2 * 3.14159265f) * 8));
    sectors[sector] += 1.0 / kDraws;
  }
  for (double f : sectors) EXPECT_NEAR(f, 0.125, 0.01);
}

TEST(Random, SharedIsOneInstance) {
  Random& a = Random::shared();
  EXPECT_EQ(&a, &Random::shared());
  // Seeding through one reference must show through the next call to shared(). This also leaves
  // the program-wide generator reseeded, so no other test here may count on its state.
  a.seed(11);
  Random expected(11);
  EXPECT_EQ(Random::shared().next(), expected.next());
}

TEST(Perlin, HalfAtLatticePoints) {
  const Vec2 points[] = {{0, 0},   {1, 0},   {0, 1},     {3, 7},
                         {-1, -1}, {-12, 5}, {255, 256}, {1000, -3}};
  for (Vec2 p : points) EXPECT_FLOAT_EQ(Perlin::noise(p.x, p.y), 0.5f) << p.x << ", " << p.y;
}

TEST(Perlin, StaysInUnitRangeAndVaries) {
  float lo = 1, hi = 0;
  for (float y = -20; y < 20; y += 0.13f) {
    for (float x = -20; x < 20; x += 0.13f) {
      float n = Perlin::noise(x, y);
      ASSERT_GE(n, -0.05f) << x << ", " << y;
      ASSERT_LE(n, 1.05f) << x << ", " << y;
      lo = std::min(lo, n);
      hi = std::max(hi, n);
    }
  }
  // A flat or nearly flat field would shake nothing.
  EXPECT_LT(lo, 0.2f);
  EXPECT_GT(hi, 0.8f);
  // Not the same along both axes, nor the same everywhere along one.
  EXPECT_NE(Perlin::noise(0.3f, 1.7f), Perlin::noise(1.7f, 0.3f));
  EXPECT_NE(Perlin::noise(0.5f, 0.5f), Perlin::noise(1.5f, 0.5f));
}

TEST(Perlin, SmallStepsGiveSmallChanges) {
  // Crosses cell edges (including the one at 0 and the table's wrap at 256) in both directions.
  constexpr float kStep = 1e-3f;
  // Each walk covers 3000 * 0.001 = 3 units: x from -2.3 to 0.7 crosses 0, and 254.6 to 257.6
  // crosses 256.
  const Vec2 starts[] = {{-2.3f, 0.4f}, {0.7f, -1.1f}, {254.6f, 3.2f}};
  for (Vec2 s : starts) {
    float prevX = Perlin::noise(s.x, s.y), prevY = prevX;
    for (int i = 1; i <= 3000; ++i) {
      float nx = Perlin::noise(s.x + i * kStep, s.y);
      float ny = Perlin::noise(s.x, s.y + i * kStep);
      ASSERT_LT(std::abs(nx - prevX), 0.01f) << "x step " << i;
      ASSERT_LT(std::abs(ny - prevY), 0.01f) << "y step " << i;
      prevX = nx;
      prevY = ny;
    }
  }
}

Curve curveOf(std::vector<Keyframe> keys) {
  Curve c;
  for (const Keyframe& k : keys) c.addKey(k);
  return c;
}

TEST(CurveTest, EvaluatesKeysSegmentsAndEnds) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* name;
    Curve curve;
    float t, expected;
  };
  // Keyframe fields are time, value, in tangent, out tangent. The ease from 0 to 10 over 2 s has u
  // = 0.25 at 0.5 s, so 3u^2 - 2u^3 = 0.15625 and the value is 1.5625. The single key at 2 has
  // tangents of 5, yet time 10 reads 3: nothing is extrapolated past the ends.
  const Case cases[] = {
      {"empty", Curve{}, 0.5f, 0},
      {"one key, before", Curve::constant(3), -10, 3},
      {"one key, after", curveOf({{2, 3, 5, 5}}), 10, 3},
      {"before first key", Curve::linear(1, 2, 3, 6), 0, 2},
      {"after last key", Curve::linear(1, 2, 3, 6), 4, 6},
      {"at first key", Curve::linear(1, 2, 3, 6), 1, 2},
      {"at last key", Curve::linear(1, 2, 3, 6), 3, 6},
      {"linear midpoint", Curve::linear(1, 2, 3, 6), 2, 4},
      {"linear quarter", Curve::linear(1, 2, 3, 6), 1.5f, 3},
      {"decreasing linear", Curve::linear(0, 10, 4, 2), 1, 8},
      {"ease midpoint is the average", Curve::easeInOut(0, 0, 2, 10), 1, 5},
      {"ease is slow at the start", Curve::easeInOut(0, 0, 2, 10), 0.5f, 1.5625f},
      {"ease keeps the end value past the end", Curve::easeInOut(0, 0, 2, 10), 2.5f, 10},
      {"keys added out of order", curveOf({{4, 8}, {0, 0}, {2, 4, 2, 2}}), 2, 4},
      {"second segment", curveOf({{0, 0}, {1, 1}, {3, 7}}), 2, 4},
      {"step from an infinite tangent", curveOf({{0, 1, 0, inf}, {1, 9}}), 0.9f, 1},
      {"NaN time reads the first value", Curve::linear(0, 1, 1, 2),
       std::numeric_limits<float>::quiet_NaN(), 1},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(c.curve.evaluate(c.t), c.expected, 1e-5f) << c.name;
  }
}

// Slope of the curve just inside a segment, by finite difference.
float slopeAt(const Curve& c, float t) {
  constexpr float h = 1e-3f;
  return (c.evaluate(t + h) - c.evaluate(t - h)) / (2 * h);
}

TEST(CurveTest, HermiteFollowsTheKeysTangents) {
  // Segments of different lengths, so a tangent not scaled by the segment's duration shows.
  // The middle key has different in and out tangents: the left segment must use the in one.
  Curve c = curveOf({{0, 0, 0, 1}, {2, 1, -3, 4}, {2.5f, 2, 0.5f, 0}});
  EXPECT_NEAR(c.evaluate(2), 1, 1e-6f);
  // Unscaled, a tangent would appear divided by the segment's length: 1 would read as 0.5 in the
  // first segment, and 4 as 8 in the second, which lasts 0.5.
  EXPECT_NEAR(slopeAt(c, 0.003f), 1, 0.05f);
  EXPECT_NEAR(slopeAt(c, 1.997f), -3, 0.05f);
  EXPECT_NEAR(slopeAt(c, 2.003f), 4, 0.05f);
  EXPECT_NEAR(slopeAt(c, 2.497f), 0.5f, 0.05f);
}

TEST(CurveTest, KeysStaySortedAndDurationSpansThem) {
  Curve c = curveOf({{3, 0}, {1, 0}, {2, 5}, {1, 7}});
  std::vector<float> times;
  for (const Keyframe& k : c.keys) times.push_back(k.time);
  EXPECT_EQ(times, (std::vector<float>{1, 1, 2, 3}));
  EXPECT_EQ(c.keys[1].value, 7);  // a later key with the same time goes after the earlier one
  // The duration is the last time minus the first, 3 - 1 = 2, not the last time itself.
  EXPECT_FLOAT_EQ(c.duration(), 2);
  EXPECT_EQ(Curve::constant(4).duration(), 0);
  EXPECT_EQ(Curve{}.duration(), 0);

  Curve loaded;
  // Writing the keys directly bypasses addKey, so sortKeys() has to run before evaluate().
  loaded.keys = {{2, 20}, {0, 0}, {1, 10}};
  loaded.sortKeys();
  EXPECT_NEAR(loaded.evaluate(1.5f), 15, 1e-4f);
}

}  // namespace
