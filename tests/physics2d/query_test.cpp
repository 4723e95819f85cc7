// Queries: overlap circles with their closest points, casts, rays and point tests.

#include <gtest/gtest.h>

#include <cmath>

#include "physics2d/physics_world.hpp"

namespace {

using engine::Vec2;
using test::Collider2D;
using test::EdgeCollider2D;

class Queries : public test::PhysicsWorld {
 protected:
  // Runs anew before each test, so a layer or velocity changed in one test never reaches the next.
  // Both pointers name components held by scene objects, so they outlive the temporary Ball
  // returned by ball().
  void SetUp() override {
    // A resting ball of radius 1 at (3, 0), and a wall along x = -2 from y = -5 to 5.
    target = &ball("Target", {3, 0}, {}, 1.f).collider;
    edge = &wall("Wall", {{-2, -5}, {-2, 5}});
  }
  Collider2D* target = nullptr;
  EdgeCollider2D* edge = nullptr;
};

// Compares each component on its own, so eps bounds the error per axis, not the distance between
// the points.
void expectNear(Vec2 a, Vec2 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
}

TEST_F(Queries, OverlapCircleGivesEachColliderOnceWithItsPointClosestToTheCentre) {
  struct Case {
    const char* what;
    Vec2 centre;
    float radius;
    Collider2D* expected;  // null: nothing
    // The point on the shape's outline, even when the query starts inside: from (3.5, 0) it is (4,
    // 0), although that lies 0.5 away and the radius is only 0.1.
    Vec2 point;
  } cases[] = {
      {"circle, from the left", {1.5f, 0}, 0.6f, target, {2, 0}},
      {"circle, from above right", {3 + 1.2f, 1.2f}, 1.f, target, {3 + 0.70711f, 0.70711f}},
      {"circle, centre inside it", {3.5f, 0}, 0.1f, target, {4, 0}},
      {"circle, just apart", {1.5f, 0}, 0.49f, nullptr, {}},
      {"edge, side on", {-1.5f, 2}, 0.6f, edge, {-2, 2}},
      {"edge, past its end", {-2, 5.3f}, 0.5f, edge, {-2, 5}},
      {"edge, apart", {-1.3f, 0}, 0.6f, nullptr, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto hits = physics.overlapCircle(c.centre, c.radius);
    if (!c.expected) {
      EXPECT_TRUE(hits.empty());
      continue;
    }
    // Must be an ASSERT, because hits[0] is read next.
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].collider, c.expected);
    expectNear(hits[0].point, c.point, 0.02f);  // edges carry Box2D's skin of 0.01
  }
  // A big circle meets both, the nearer first, the two-sided wall counted once.
  auto both = physics.overlapCircle({0, 0}, 3.f);
  ASSERT_EQ(both.size(), 2u);
  // On paper both shapes lie 2 from the origin (x = -2, and 3 - 1 = 2). The wall's skin of 0.01
  // makes it the nearer, so a small move of either shape can swap this order.
  EXPECT_EQ(both[0].collider, edge);
  EXPECT_EQ(both[1].collider, target);
}

TEST_F(Queries, LayerMasksAndBadRadiiFindNothing) {
  target->sceneObject().setLayer(9);
  EXPECT_TRUE(physics.overlapCircle({3, 0}, 0.5f, ~(1u << 9)).empty());
  EXPECT_EQ(physics.overlapCircle({3, 0}, 0.5f, 1u << 9).size(), 1u);
  target->sceneObject().setLayer(2);  // "Ignore Raycast": unseen by the default mask
  EXPECT_TRUE(physics.overlapCircle({3, 0}, 0.5f).empty());
  // The centre lies on the wall, so an empty result comes from the radius and not from distance.
  EXPECT_TRUE(physics.overlapCircle({-2, 0}, 0).empty());
  EXPECT_TRUE(physics.overlapCircle({-2, 0}, -1).empty());
  EXPECT_TRUE(physics.overlapCircle({NAN, 0}, 1).empty());
}

TEST_F(Queries, CastsStopWhereTheShapeFirstTouches) {
  struct Case {
    const char* what;
    Vec2 origin;
    float radius;
    Vec2 direction;
    float distance;
    Collider2D* expected;
    // How far the circle's centre moves before contact. Head on that is 3 - 1 - 0.5 = 1.5, hence
    // the miss at 1.4; against the wall it is 2 - 0.25 - 0.01 = 1.74. A cast that already overlaps
    // at its start travels 0.
    float travelled;
    Vec2 point, normal;
  } cases[] = {
      {"circle head on", {0, 0}, 0.5f, {1, 0}, 10, target, 1.5f, {2, 0}, {-1, 0}},
      // Touches when the centres are 1.5 apart: dx = sqrt(1.5² - 1.4²) = 0.5385.
      {"circle grazing",
       {0, 1.4f},
       0.5f,
       {1, 0},
       10,
       target,
       3 - 0.5385f,
       {3 - 0.359f, 0.9333f},
       {-0.359f, 0.9333f}},
      {"circle too short", {0, 0}, 0.5f, {1, 0}, 1.4f, nullptr, 0, {}, {}},
      {"wall", {0, 1}, 0.25f, {-1, 0}, 10, edge, 1.74f, {-2, 1}, {1, 0}},
      {"wall's end, missed", {0, 5.5f}, 0.25f, {-1, 0}, 10, nullptr, 0, {}, {}},
      {"starting inside", {3.2f, 0}, 0.1f, {1, 0}, 10, target, 0, {4, 0}, {1, 0}},
      {"no direction: overlap", {1.8f, 0}, 0.3f, {0, 0}, 5, target, 0, {2, 0}, {-1, 0}},
      {"ray",
       {0, 0.5f},
       0,
       {1, 0},
       10,
       target,
       3 - std::sqrt(0.75f),
       {3 - std::sqrt(0.75f), 0.5f},
       {-std::sqrt(0.75f), 0.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto hit = physics.circleCast(c.origin, c.radius, c.direction, c.distance);
    if (!c.expected) {
      EXPECT_FALSE(hit.has_value());
      continue;
    }
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, c.expected);
    EXPECT_NEAR(hit->distance, c.travelled, 0.02f);
    expectNear(hit->point, c.point, 0.02f);
    expectNear(hit->normal, c.normal, 0.02f);
    // The centroid is the circle's centre at the moment of touch. The case without a direction
    // needs normalized() to give a finite vector for zero, since NaN times 0 is still NaN.
    expectNear(hit->centroid, c.origin + c.direction.normalized() * hit->distance);
  }
  // Through the ball the ray meets the wall behind it as well, nearest first.
  auto all = physics.circleCastAll({6, 0}, 0.1f, {-1, 0}, 20);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].collider, target);
  EXPECT_EQ(all[1].collider, edge);
  // The fraction is the distance travelled over the cast's full length: 7.89 / 20 = 0.3945.
  EXPECT_NEAR(all[1].fraction, (6 + 2 - 0.1f - 0.01f) / 20.f, 1e-3f);
  // This ray reaches the wall from the side opposite to the casts above, so both faces must
  // answer.
  ASSERT_TRUE(physics.raycast({-10, 0}, {1, 0}, 30).has_value());
  EXPECT_EQ(physics.raycast({-10, 0}, {1, 0}, 30)->collider, edge);
}

TEST_F(Queries, APointFindsTheShapeItLiesIn) {
  // 0.707 from the ball's centre, inside its radius of 1; the next point is 1.1 away.
  EXPECT_EQ(physics.overlapPoint({3.5f, 0.5f}), target);
  EXPECT_EQ(physics.overlapPoint({4.1f, 0}), nullptr);
  EXPECT_EQ(physics.overlapPoint({0, 0}), nullptr);
  EXPECT_TRUE(target->overlapPoint({2.1f, 0}));
  EXPECT_FALSE(edge->overlapPoint({-2, 0}));  // a wall has no inside
}

TEST_F(Queries, TheyFollowTheBodiesThroughTheStep) {
  auto* rb = target->attachedRigidbody();
  rb->setVelocity({0, 5});
  steps(10);  // one unit up
  EXPECT_EQ(physics.overlapPoint({3, 1}), target);
  // Only the moved ball can be hit here: its outline is now 0.5 from this centre, but at its old
  // place it would be about 0.8 away, beyond the radius of 0.6.
  auto hits = physics.overlapCircle({1.5f, 1}, 0.6f);
  ASSERT_EQ(hits.size(), 1u);
  expectNear(hits[0].point, {2, 1}, 0.01f);
}

}  // namespace
