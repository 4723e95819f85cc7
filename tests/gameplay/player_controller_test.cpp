// The player's body: the speed cap, the kill boost, zero dashes, and the rewind of a slash.

#include <gtest/gtest.h>

#include "engine/physics2d/circle_collider2d.hpp"
#include "game/gameplay/enemy_controller.hpp"
#include "player_fixture.hpp"

namespace {

using engine::Vec2;
using test::Json;
using test::PlayerWorld;
using Type = project::PlayerInput::InputType;

/// Steps until at least one more physics tick has run.
void physicsTick(PlayerWorld& w) {
  // A frame need not contain a physics tick, and may contain more than one, so the tick counter is
  // watched instead of counting frames.
  const auto before = w.app.time().physicsStepCount();
  while (w.app.time().physicsStepCount() == before) w.step();
}

TEST(PlayerControllerCap, CutsToMaxVelocityOnTheNextPhysicsTick) {
  struct Case {
    float maxVelocity;
    float expected;
  };
  // A dash of 50 is cut to 30 by the first cap, while an infinite cap leaves it at 50. The cut
  // waits for the physics tick, so the speed read right after the dash is still 50.
  for (Case c : {Case{30, 30}, Case{std::numeric_limits<float>::infinity(), 50}}) {
    SCOPED_TRACE(c.maxVelocity);
    PlayerWorld w(Type::Tactical);
    w.controller->maxVelocity = c.maxVelocity;
    w.controller->dashMove({1, 0}, 50);
    EXPECT_FLOAT_EQ(w.controller->lastVel().length(), 50) << "taken just after the impulse";
    physicsTick(w);
    EXPECT_FLOAT_EQ(w.controller->lastVel().length(), c.expected);
  }
}

TEST(PlayerControllerKill, BoostIsClampedAndNeverSlows) {
  struct Case {
    float speed;
    float expected;
  };
  // A speed of 2 comes out as 7 and 8 stops at 10. 12 is already above that limit and is kept, not
  // pulled down to it. A body at rest stays at rest, as it has no direction to be boosted in.
  for (Case c : {Case{2, 7}, Case{8, 10}, Case{12, 12}, Case{0, 0}}) {
    SCOPED_TRACE(c.speed);
    PlayerWorld w(Type::Tactical);
    w.rb->setVelocity({0, c.speed});
    w.controller->receiveKill();
    EXPECT_NEAR(w.rb->speed(), c.expected, 1e-4f);
    // The boost must keep the direction of travel. A zero velocity has none, so that row is left
    // out.
    if (c.speed > 0) {
      EXPECT_NEAR(w.velocity().normalized().y, 1, 1e-5f);
    }
  }
}

TEST(PlayerControllerKill, SlashAnimationsAlternateWithinADash) {
  PlayerWorld w(Type::Tactical);
  w.controller->dashMove({1, 0}, 10);
  for (int i = 0; i < 6; ++i) {
    w.controller->receiveKill();
    const int id = w.controller->slashLastId();
    // The first kill of a dash gives 1 or 3, the second gives 2, the third 1 or 3 again, so the
    // same slash is not shown twice in a row.
    if (i % 2 == 0) {
      EXPECT_TRUE(id == 1 || id == 3) << i;
    } else {
      EXPECT_EQ(id, 2) << i;
    }
  }
  // Setting the last id to 2 at the start of a dash is what makes its first kill show 1 or 3.
  w.controller->dashMove({1, 0}, 10);
  EXPECT_EQ(w.controller->slashLastId(), 2) << "a new dash starts over";
}

TEST(PlayerControllerDash, AZeroDirectionHalvesTheSpeedAndEndsTheSlashSoon) {
  // Drag is 0, so the halved speed comes from the dash alone: 3 becomes exactly 1.5, and the
  // requested 20 plays no part.
  PlayerWorld w(Type::Tactical, Json::object(), Json::object(), Json::array(), 0);
  w.rb->setVelocity({3, 0});
  w.controller->dashMove({}, 20);
  EXPECT_TRUE(w.controller->inSlash());
  EXPECT_FLOAT_EQ(w.velocity().x, 1.5f);
  // The speed is set low by hand, so the slash can end on the next frame without waiting for the
  // player to slow down.
  w.rb->setVelocity({0.9f, 0});
  w.step();
  EXPECT_FALSE(w.controller->inSlash());
  const auto q = w.visuals->model()->rotation();
  EXPECT_NEAR(engine::Quat::angle(q, project::EntityVisuals::facingRotation({0, 0})), 0, 0.5f);
}

TEST(PlayerControllerSlash, TheDashPassesThroughASlashedEnemyUnbent) {
  // An enemy a little off the dash's line: a real collision would deflect the player.
  const Json enemy = {{"id", 60},
                      {"name", "Enemy"},
                      {"transform", {{"position", {2.5, 0.3, 0}}}},
                      {"components",
                       {{{"type", "RigidBody2D"}, {"linearDrag", 5}, {"freezeRotation", true}},
                        {{"type", "CircleCollider2D"}, {"radius", 0.4}},
                        {{"type", "EnemyController"}}}}};
  // Without drag the dash should keep its speed of 10, so a change in speed or direction can only
  // come from meeting the enemy. The two radii add up to 0.8 and the enemy is 0.3 off the line, so
  // they do meet.
  PlayerWorld w(Type::Tactical, Json::object(), Json::object(), Json::array({enemy}), 0);
  auto* e = w.scene.findObject("Enemy")->getComponent<project::EnemyController>();
  w.controller->dashMove({1, 0}, 10);
  for (int i = 0; i < 30 && !e->dead(); ++i) w.step();
  ASSERT_TRUE(e->dead());
  w.step(12);  // the slash's freeze holds the first frames
  EXPECT_NEAR(w.position().y, 0, 1e-4f) << "the path does not bend";
  EXPECT_NEAR(w.velocity().normalized().x, 1, 1e-4f);
  EXPECT_NEAR(w.velocity().length(), 10, 1e-3f) << "already faster than the boost's range";
  EXPECT_GT(w.position().x, 2.5f) << "past the enemy";
}

TEST(PlayerControllerSlash, IgnoreCollisionReturnsToTheLastPhysicsState) {
  PlayerWorld w(Type::Tactical, Json::object(), Json::object(), Json::array(), 0);
  w.rb->setVelocity({2, 1});
  // The rewind goes back to what the last physics tick recorded, so a tick must run before the
  // expected values are read.
  physicsTick(w);
  const Vec2 pos = w.controller->lastPos();
  const Vec2 vel = w.controller->lastVel();
  // Stands in for a bounce: both position and velocity are changed, and both must come back
  // exactly.
  w.rb->setPosition({5, 5});
  w.rb->setVelocity({-7, 0});
  w.controller->ignoreCollision();
  EXPECT_EQ(w.position(), pos);
  EXPECT_EQ(w.velocity(), vel);
  EXPECT_EQ(w.player->transform().position().z, 0);
}

TEST(PlayerControllerDash, DashWhileTouchingGivesTheEnemyAChance) {
  // The enemy rests against the player; a new dash away slashes it without a new contact.
  const Json enemy = {{"id", 60},
                      {"name", "Enemy"},
                      {"transform", {{"position", {0.79, 0, 0}}}},
                      {"components",
                       {{{"type", "RigidBody2D"}, {"linearDrag", 5}, {"freezeRotation", true}},
                        {{"type", "CircleCollider2D"}, {"radius", 0.4}},
                        {{"type", "EnemyController"}}}}};
  // The centres are 0.79 apart and the radii add up to 0.8, so the two bodies overlap slightly
  // from the start and count as touching.
  PlayerWorld w(Type::Tactical, Json::object(), Json::object(), Json::array({enemy}));
  auto* e = w.scene.findObject("Enemy")->getComponent<project::EnemyController>();
  w.step(5);
  ASSERT_FALSE(e->dead()) << "touching at rest slashes nothing";
  ASSERT_EQ(w.controller->touchingEnemies().size(), 1u);
  // The dash leads away from the enemy, so no new contact can begin. The kill has to come from the
  // list of touching enemies, inside this very call, as no frame is stepped before the check.
  w.controller->dashMove({-1, 0}, 5);
  EXPECT_TRUE(e->dead());
}

}  // namespace
