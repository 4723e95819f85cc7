/*
 * Checks the engine's rotations, vectors and colours against values worked out by hand or by a
 * second route. Most quaternion tests turn a vector and compare where it lands, because a
 * quaternion and its negative stand for the same rotation and comparing their components would
 * fail wrongly. Where two rotations are compared directly, it is by the angle between them. The
 * tests share no state beyond the constant tolerance and two small helpers, so they can run in any
 * order.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/color.hpp"
#include "engine/core/quaternion.hpp"
#include "engine/core/vector.hpp"

using engine::Color;
using engine::Quat;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float kEps = 1e-4f;

// Shortest difference between two angles in degrees (359.99 and 0 are close).
float angleDifference(float a, float b) {
  // fmod drops whole turns, so 735 against 15 gives 0. What is left may go the long way round: for
  // 359.99 and 0 it is 359.99, and the smaller of that and 0.01 is returned.
  float d = std::fmod(std::abs(a - b), 360.f);
  return std::min(d, 360.f - d);
}

// The tolerance is absolute and applies to each component by itself, which suits the small vectors
// used here.
void expectNear(Vec3 actual, Vec3 expected, float eps = kEps) {
  EXPECT_NEAR(actual.x, expected.x, eps);
  EXPECT_NEAR(actual.y, expected.y, eps);
  EXPECT_NEAR(actual.z, expected.z, eps);
}

TEST(Quaternion, EulerAnglesRoundTrip) {
  struct Case {
    Vec3 degrees;
    bool exactAngles;  // false where another triple names the same rotation (gimbal lock)
  };
  // 135 about x is the same rotation as (45, 180, 180), so the angles may come back as another
  // triple. At exactly 90 or -90 about x, the y and z turns share one axis and only their
  // combination is fixed. The case at 89.8 lies close to that but must still give its own angles
  // back.
  const Case cases[] = {
      {{0, 0, 0}, true},       {{30, 0, 0}, true},          {{0, 45, 0}, true},
      {{0, 0, 60}, true},      {{10, 20, 30}, true},        {{-30, 200, -45}, true},
      {{80, 170, 350}, true},  {{300, 10, 100}, true},      {{45, 270, 135}, true},
      {{89, 45, 45}, true},    {{-89, 120, 5}, true},       {{90, 30, 0}, true},
      {{89.8f, 30, 40}, true}, {{90, 30, 40}, false},       {{-90, 10, 70}, false},
      {{135, 0, 0}, false},    {{720 + 15, -360, 5}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "euler(" << c.degrees.x << ", " << c.degrees.y << ", " << c.degrees.z << ")");
    Quat q = Quat::euler(c.degrees);
    Vec3 back = q.eulerAngles();
    // Angles come back in the range from 0 up to but not including 360, so -30 returns as 330; the
    // comparison below allows for that.
    for (float a : {back.x, back.y, back.z}) {
      EXPECT_GE(a, 0.f);
      EXPECT_LT(a, 360.f);
    }
    // This holds for every case, gimbal lock included: whichever triple comes back must name the
    // same rotation.
    EXPECT_LT(Quat::angle(Quat::euler(back), q), 0.1f);
    if (c.exactAngles) {
      EXPECT_LT(angleDifference(back.x, c.degrees.x), 0.01f);
      EXPECT_LT(angleDifference(back.y, c.degrees.y), 0.01f);
      EXPECT_LT(angleDifference(back.z, c.degrees.z), 0.01f);
    }
  }
}

TEST(Quaternion, RotatesVectors) {
  struct Case {
    Quat q;
    Vec3 v, expected;
  };
  // The turn of 120 degrees about (1, 1, 1) moves each axis onto the next, so x lands on y.
  const Case cases[] = {
      {Quat::angleAxis(90, {0, 0, 1}), {1, 0, 0}, {0, 1, 0}},
      {Quat::angleAxis(90, {0, 0, 1}), {0, 1, 0}, {-1, 0, 0}},
      {Quat::angleAxis(-90, {0, 0, 1}), {1, 0, 0}, {0, -1, 0}},
      {Quat::angleAxis(90, {1, 0, 0}), {0, 1, 0}, {0, 0, 1}},
      {Quat::angleAxis(90, {0, 1, 0}), {0, 0, 1}, {1, 0, 0}},
      {Quat::angleAxis(180, {0, 0, 5}), {2, 3, 4}, {-2, -3, 4}},  // axis length does not matter
      {Quat::angleAxis(120, {1, 1, 1}), {1, 0, 0}, {0, 1, 0}},
      {Quat::angleAxis(37, {0, 0, 0}), {2, 3, 4}, {2, 3, 4}},  // no axis: no rotation
      {Quat::euler(0, 0, 90), {1, 0, 0}, {0, 1, 0}},
      {Quat::euler(90, 0, 0), {0, 1, 0}, {0, 0, 1}},
      {Quat::euler(0, 90, 0), {0, 0, 1}, {1, 0, 0}},
      // z first, then x, then y: z turns x onto y, x turns y onto z, y turns z onto x.
      {Quat::euler(90, 90, 90), {1, 0, 0}, {1, 0, 0}},
      {Quat::euler(90, 0, 90), {1, 0, 0}, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "v=(" << c.v.x << ", " << c.v.y << ", " << c.v.z << ")");
    expectNear(c.q * c.v, c.expected);
  }
}

TEST(Quaternion, EulerComposesZThenXThenY) {
  const Vec3 v{0.3f, -1.2f, 2.f};
  const Vec3 angles[] = {{10, 20, 30}, {-70, 135, 250}, {45, -45, 90}};
  for (Vec3 d : angles) {
    // Read from the inside out: the vector is turned about z first, then about x, then about y,
    // each time around the fixed axes.
    Vec3 stepwise = Quat::angleAxis(d.y, {0, 1, 0}) *
                    (Quat::angleAxis(d.x, {1, 0, 0}) * (Quat::angleAxis(d.z, {0, 0, 1}) * v));
    expectNear(Quat::euler(d) * v, stepwise);
  }
}

TEST(Quaternion, InverseUndoesRotation) {
  const Quat rotations[] = {Quat::euler(10, 20, 30), Quat::angleAxis(170, {1, -2, 0.5f}),
                            Quat::identity()};
  const Vec3 v{1.5f, -2.f, 0.25f};
  for (Quat q : rotations) {
    // The inverse is tried on both sides, before and after the rotation.
    expectNear(q.inverse() * (q * v), v);
    expectNear(q * (q.inverse() * v), v);
    EXPECT_LT(Quat::angle(q * q.inverse(), Quat::identity()), 0.1f);
  }
}

TEST(Quaternion, FromToTurnsOneDirectionOntoAnother) {
  struct Case {
    Vec3 from, to;
  };
  const Case cases[] = {
      {{1, 0, 0}, {0, 1, 0}},     {{0, 0, 3}, {1, 1, 0}},
      {{1, 2, 3}, {-3, 0.5f, 2}}, {{1, 0, 0}, {-1, 0, 0}},  // opposite: any half turn will do
      {{0, 2, 0}, {0, -1, 0}},    {{0, 0, 1}, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "to=(" << c.to.x << ", " << c.to.y << ", " << c.to.z << ")");
    // A rotation keeps length, so only the directions can match; both sides are normalized because
    // the inputs have different lengths.
    expectNear(Quat::fromTo(c.from, c.to) * c.from.normalized(), c.to.normalized());
  }
}

TEST(Quaternion, SlerpEndsAndMiddle) {
  const Quat a = Quat::angleAxis(10, {0, 0, 1});
  const Quat b = Quat::angleAxis(100, {0, 0, 1});
  EXPECT_LT(Quat::angle(Quat::slerp(a, b, 0), a), 0.1f);
  EXPECT_LT(Quat::angle(Quat::slerp(a, b, 1), b), 0.1f);
  // Halfway between 10 and 100 degrees about the same axis is 55.
  EXPECT_LT(Quat::angle(Quat::slerp(a, b, 0.5f), Quat::angleAxis(55, {0, 0, 1})), 0.1f);
  // -b is the same rotation as b: the path must still be the short one through 55 degrees.
  const Quat negB{-b.x, -b.y, -b.z, -b.w};
  EXPECT_LT(Quat::angle(Quat::slerp(a, negB, 0.5f), Quat::angleAxis(55, {0, 0, 1})), 0.1f);
  // Nearly equal rotations take the linear path; the result must still be a unit rotation.
  const Quat c = Quat::angleAxis(10.01f, {0, 0, 1});
  // Compared through a turned vector, which would also show a result that had lost its unit
  // length.
  expectNear(Quat::slerp(a, c, 0.5f) * Vec3{1, 0, 0},
             Quat::angleAxis(10.005f, {0, 0, 1}) * Vec3{1, 0, 0});
}

TEST(Vector, NormalizedOfZeroOrTinyIsZero) {
  // A length of 1e-7 counts as zero, so the result is exactly the zero vector and not a direction
  // made out of rounding noise.
  for (float len : {0.f, 1e-7f}) {
    Vec2 v2 = Vec2{len, 0}.normalized();
    Vec3 v3 = Vec3{0, len, 0}.normalized();
    EXPECT_EQ(v2, Vec2{});
    EXPECT_EQ(v3, Vec3{});
  }
  EXPECT_NEAR((Vec2{3, 4}.normalized().length()), 1.f, kEps);
  // (-1, 2, 2) has length 3, so each component is simply divided by 3.
  expectNear(Vec3{-1, 2, 2}.normalized(), Vec3{-1, 2, 2} / 3.f);
}

TEST(ColorTest, FromHex) {
  struct Case {
    std::uint32_t hex;
    float alpha;
    Color expected;
  };
  const Case cases[] = {
      {0x000000, 1, {0, 0, 0, 1}},
      {0xffffff, 0.5f, {1, 1, 1, 0.5f}},
      {0xff8000, 1, {1, 128 / 255.f, 0, 1}},
      {0x123456, 0.25f, {0x12 / 255.f, 0x34 / 255.f, 0x56 / 255.f, 0.25f}},
      {0xff00ff00, 1, {0, 1, 0, 1}},  // bits above RRGGBB are ignored
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.hex);
    // Each pair of hex digits is divided by 255: in 0xff8000 the green byte 0x80 is 128, which
    // gives 128 / 255. Alpha is passed separately and comes back unchanged.
    Color got = Color::fromHex(c.hex, c.alpha);
    EXPECT_FLOAT_EQ(got.r, c.expected.r);
    EXPECT_FLOAT_EQ(got.g, c.expected.g);
    EXPECT_FLOAT_EQ(got.b, c.expected.b);
    EXPECT_FLOAT_EQ(got.a, c.expected.a);
  }
}

}  // namespace
