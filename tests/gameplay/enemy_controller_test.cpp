// The enemy's answers to the player's touch, its spawning and splitting, and its way back into
// the world after spawn protection. Enemies sit next to the player of the player's arena.
#include "game/gameplay/enemy_controller.hpp"

#include <gtest/gtest.h>

#include "engine/core/layers.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics2d/circle_collider2d.hpp"
#include "engine/physics2d/physics2d.hpp"
#include "game/gameplay/enemy_ai.hpp"
#include "tests/gameplay/player_fixture.hpp"

namespace {

using engine::Vec2;
using project::EnemyController;
using test::Json;
using test::PlayerWorld;
using Type = project::PlayerInput::InputType;

// An enemy resting against the player's right side unless placed elsewhere.
Json enemyAt(Vec2 pos, Json fields = Json::object(), Json more = Json::array()) {
  // The fields go into the EnemyController entry alone. Other components, such as an EnemyAi, have
  // to come in through more, which is appended after these three.
  Json components = {{{"type", "RigidBody2D"}, {"linearDrag", 5}, {"freezeRotation", true}},
                     {{"type", "CircleCollider2D"}, {"radius", 0.4}},
                     test::merged({{"type", "EnemyController"}}, fields)};
  for (const Json& c : more) components.push_back(c);
  return {{"id", 60},
          {"name", "Enemy"},
          {"layer", "Enemy"},
          {"transform", {{"position", {pos.x, pos.y, 0}}}},
          {"components", components}};
}

// The shipped layers and their collision matrix: protection works through them.
bool shippedLayers() {
  engine::Layers::define(8, "Spawning");
  engine::Layers::define(10, "Enemy");
  return true;
}

struct EnemyWorld {
  explicit EnemyWorld(Json fields, Json extra = Json::array(), Vec2 pos = {0.79f, 0},
                      Json more = Json::array())
      : w(
            Type::Tactical, Json::object(), Json::object(),
            [&] {
              // The enemy goes in last, after the extra objects, so the boss plates name their
              // parent 60 before it is listed.
              extra.push_back(enemyAt(pos, std::move(fields), std::move(more)));
              return extra;
            }(),
            0) {
    // The matrix is loaded before the settling frames below, so that the contacts they produce
    // already follow it. Those frames also let a touching enemy register with the player, which
    // the dash tests count on.
    w.app.subsystem<engine::physics2d::Physics2D>().loadSettings(
        test::contentDir() + "/physics.json", "content/physics.json");
    enemy = w.scene.findObject("Enemy")->getComponent<EnemyController>();
    w.step(5);
  }
  std::vector<EnemyController*> enemies() { return w.scene.findObjectsOfType<EnemyController>(); }
  // Members are initialised in the order they are declared, so this has to stay above w: the layer
  // names must exist when w loads an enemy that refers to "Enemy" by name.
  bool layers = shippedLayers();
  PlayerWorld w;
  EnemyController* enemy = nullptr;
};

TEST(EnemyControllerSlash, ThePlayerMustBeFasterThanTheMinimum) {
  struct Case {
    float dashSpeed;
    bool slashed;
  };
  // The minimum is exclusive: a dash at exactly 4 fails and 4.01 succeeds. No frame runs between
  // the dash and the check, so dashMove itself settles the slash on an enemy that is already
  // touching.
  for (const Case c : {Case{4, false}, Case{4.01f, true}, Case{8, true}}) {
    EnemyWorld e(Json{{"killMinReqSpd", 4}});
    ASSERT_EQ(e.w.controller->touchingEnemies().size(), 1u);
    e.w.controller->dashMove({1, 0}, c.dashSpeed);
    EXPECT_EQ(e.enemy->dead(), c.slashed) << "dash speed " << c.dashSpeed;
  }
}

TEST(EnemyControllerSolid, OnlyADashAlongItsFacingSlashesIt) {
  // Without visuals the enemy faces down (0, -1), like a model at rest.
  // A bounce adds the dash reflected off the line between the two.
  struct Case {
    Vec2 dir;
    bool slashed;
    Vec2 bounced;
  };
  // The dash direction dotted with the facing (0, -1) gives 1, 0 and -1, and only 1 passes the 0.5
  // limit. The line between the two runs along x, so (5, 0) reflects to (-5, 0) and the sum is (0,
  // 0), while (0, 5) reflects to itself and the sum is (0, 10).
  for (const Case c :
       {Case{{0, -1}, true, {}}, Case{{1, 0}, false, {0, 0}}, Case{{0, 1}, false, {0, 10}}}) {
    EnemyWorld e(Json{{"solid", true}, {"killableDotProd", 0.5}});
    e.w.controller->dashMove(c.dir, 5);
    EXPECT_EQ(e.enemy->dead(), c.slashed) << c.dir.x << ", " << c.dir.y;
    if (!c.slashed) {
      EXPECT_NEAR(e.w.velocity().x, c.bounced.x, 1e-3f);
      EXPECT_NEAR(e.w.velocity().y, c.bounced.y, 1e-3f);
    }
  }
}

Json plate(int id, const char* name) {
  return {{"id", id}, {"name", name}, {"parent", 60}};
}

TEST(EnemyControllerBoss, OnlyTheFirstFacingPieceFallsOff) {
  // A dot product of unit vectors can't go below -1, so this limit accepts a hit from any side.
  // Both pieces therefore qualify for the same dash, and only their order in the list decides
  // which one takes it.
  const Json piece = {{"health", 1}, {"forwardAngle", 0}, {"hittableDotProd", -1}};
  Json a = piece, b = piece;
  a["go"] = {{"object", 61}};
  b["go"] = {{"object", 62}};
  EnemyWorld e(Json{{"boss", true}, {"accessories", {a, b}}},
               Json::array({plate(61, "Plate A"), plate(62, "Plate B")}));
  e.w.controller->dashMove({1, 0}, 6);
  EXPECT_FALSE(e.enemy->dead());
  ASSERT_EQ(e.enemy->accessories().size(), 1u);
  EXPECT_EQ(e.enemy->accessories()[0].go->name(), "Plate B");
  EXPECT_EQ(e.w.scene.findObject("Plate A")->transform().parent(), nullptr) << "it fell off";
}

TEST(EnemyControllerBoss, ABossWithoutArmourDiesAtOnce) {
  EnemyWorld e(Json{{"boss", true}});
  e.w.controller->dashMove({1, 0}, 6);
  EXPECT_TRUE(e.enemy->dead());
}

TEST(EnemyControllerSpawn, BatchesOfTwoUntilTheCapIsPassed) {
  // The position (4, 4) keeps the spawner away from the player, and equal delay bounds make each
  // wait exactly 0.5 s.
  EnemyWorld e(Json{{"doSpawn", true},
                    {"spawnPrefabs", {"prefabs/grunt"}},
                    {"spawnDelayRandMinMax", {0.5, 0.5}}},
               Json::array(), {4, 4});
  e.w.step(32);  // one batch at 0.5 s
  EXPECT_EQ(e.enemy->spawns().size(), 2u) << "(2, 3) never gives 3";
  for (const auto& s : e.enemy->spawns())
    EXPECT_FALSE(s->getComponent<EnemyController>()->killeableNow()) << "protected at first";
  // With the 5 frames of the constructor this makes 161 frames, about 2.7 s at 60 a second.
  // Batches at 0.5, 1, 1.5, 2 and 2.5 s fit in, and a sixth would not be due before 3 s.
  e.w.step(31 * 4);  // four more: the fifth starts at 8 live spawns and still spawns whole
  EXPECT_EQ(e.enemy->spawns().size(), 10u);
  e.w.step(120);
  EXPECT_EQ(e.enemy->spawns().size(), 10u) << "paused at the cap";
}

TEST(EnemyControllerSpawn, ATemplateThatIsNoEnemyIsReportedAndSkipped) {
  // The error count is shared by the whole process, so it is cleared first, and before the world
  // is built because its constructor already runs frames.
  engine::Log::resetErrorCount();
  EnemyWorld e(Json{{"doSpawn", true},
                    {"spawnPrefabs", {"prefabs/slash_arc"}},
                    {"spawnDelayRandMinMax", {0.1, 0.1}}},
               Json::array(), {4, 4});
  e.w.step(60);
  EXPECT_TRUE(e.enemy->spawns().empty());
  EXPECT_GE(engine::Log::errorCount(), 1u);
}

TEST(EnemyControllerSplit, CopiesFlyOffAtRightAnglesToThePlayer) {
  EnemyWorld e(Json{{"splittable", true},
                    {"splitPrefab", "prefabs/grunt"},
                    {"deathDelay", 0.1},
                    {"splitVelocity", 3}});
  e.w.controller->dashMove({1, 0}, 6);
  ASSERT_TRUE(e.enemy->dead());
  std::vector<EnemyController*> copies;
  // The wait is bounded, so a split that never comes fails the size check below instead of hanging
  // the test.
  for (int i = 0; i < 60 && copies.size() < 2; ++i) {
    e.w.step();
    copies = e.enemies();
    // The dying original may still be in the scene, so it is filtered out by comparing pointers,
    // without touching the object.
    std::erase_if(copies, [&](auto* c) { return c == e.enemy; });
  }
  ASSERT_EQ(copies.size(), 2u);
  e.w.step(2);
  const Vec2 p = e.w.velocity().normalized();
  const Vec2 a = copies[0]->rb()->velocity().normalized();
  const Vec2 b = copies[1]->rb()->velocity().normalized();
  // A dot product of 0 means a right angle to the player's velocity, and -1 means that the copies
  // fly in opposite directions. If the player moves along (1, 0), they leave along (0, 1) and (0,
  // -1).
  EXPECT_NEAR(Vec2::dot(a, p), 0, 1e-3f);
  EXPECT_NEAR(Vec2::dot(a, b), -1, 1e-3f);
}

TEST(EnemyControllerProtection, ProtectedThenPushedOutOfAnOverlap) {
  // A post overlapping the enemy's right side; the enemy's AI stands still by itself.
  const Json post = {{"id", 70},
                     {"name", "Post"},
                     {"transform", {{"position", {3.3, 0, 0}}}},
                     {"components", {{{"type", "CircleCollider2D"}, {"radius", 0.3}}}}};
  EnemyWorld e(Json::object(), Json::array({post}), {3, 0},
               Json::array({{{"type", "EnemyAi"}, {"behaviour", "Static"}}}));
  // Read before spawnProtection, which moves the enemy to another layer until its collision is
  // back.
  const int enemyLayer = e.enemy->sceneObject().layer();
  e.enemy->spawnProtection(0.2f);
  e.enemy->rb()->setPosition({2.8f, 0});  // dropped into the post, as a spawn may land
  EXPECT_FALSE(e.enemy->killeableNow());
  // 15 frames outlast the 0.2 s of protection. Time alone makes the enemy killable again, but its
  // collision and its own layer return only once it is clear of the post.
  e.w.step(15);
  EXPECT_TRUE(e.enemy->killeableNow());
  EXPECT_FALSE(e.enemy->collisionEnabled()) << "still inside the post";
  EXPECT_NEAR(e.enemy->collisionEscapeDir().x, -1, 1e-3f);
  EXPECT_NE(e.enemy->sceneObject().layer(), enemyLayer);
  for (int i = 0; i < 300 && !e.enemy->collisionEnabled(); ++i) e.w.step();
  EXPECT_TRUE(e.enemy->collisionEnabled());
  EXPECT_EQ(e.enemy->sceneObject().layer(), enemyLayer) << "back on its own layer";
  // The circles stop overlapping at 3.3 - 0.3 - 0.4 = 2.6.
  EXPECT_LT(e.enemy->rb()->position().x, 2.6f) << "pushed away from the post";
}

TEST(EnemyControllerProtection, ADeepOverlapStillFindsItsWayOut) {
  // Dropped with its centre inside the post, or right on the post's centre (two spawns landing
  // on one point): it must still come free and turn slashable again.
  for (const float x : {3.1f, 3.3f}) {
    SCOPED_TRACE(x);
    const Json post = {{"id", 70},
                       {"name", "Post"},
                       {"transform", {{"position", {3.3, 0, 0}}}},
                       {"components", {{{"type", "CircleCollider2D"}, {"radius", 0.3}}}}};
    EnemyWorld e(Json::object(), Json::array({post}), {3, 0},
                 Json::array({{{"type", "EnemyAi"}, {"behaviour", "Static"}}}));
    const int enemyLayer = e.enemy->sceneObject().layer();
    e.enemy->spawnProtection(0.2f);
    e.enemy->rb()->setPosition({x, 0});
    e.w.step(15);
    // At 3.3 both centres coincide, so no direction leads from one to the other and no particular
    // way out is expected. At 3.1 the enemy is still left of the centre and has to leave along -x.
    if (x < 3.3f) {
      EXPECT_NEAR(e.enemy->collisionEscapeDir().x, -1, 1e-3f);
    }
    for (int i = 0; i < 300 && !e.enemy->collisionEnabled(); ++i) e.w.step();
    EXPECT_TRUE(e.enemy->collisionEnabled());
    EXPECT_EQ(e.enemy->sceneObject().layer(), enemyLayer);
  }
}

}  // namespace
