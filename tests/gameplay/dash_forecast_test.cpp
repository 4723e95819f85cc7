// The dash forecast against the dash itself: where it comes to rest, the walls and props it
// bounces off, the enemies it slashes before and after them, the shield that stops it, and the
// aim line drawn along it.

#include "game/gameplay/dash_forecast.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/ref.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics2d/collider2d.hpp"
#include "game/gameplay/aim_preview.hpp"
#include "game/gameplay/enemy_controller.hpp"
#include "tests/gameplay/player_fixture.hpp"

namespace {

using test::PlayerWorld;
using Type = project::PlayerInput::InputType;
using engine::Vec2;
using Json = nlohmann::json;

Json enemy(int id, Vec2 at, Json controller = Json::object()) {
  return {{"id", id},
          {"name", "Enemy " + std::to_string(id)},
          {"transform", {{"position", {at.x, at.y, 0}}}},
          {"components",
           {{{"type", "RigidBody2D"}, {"linearDrag", 5}, {"freezeRotation", true}},
            {{"type", "CircleCollider2D"}, {"radius", 0.4}},
            testsupport::merged({{"type", "EnemyController"}}, controller)}}};
}

// Steps until the player rests (or `frames` run out); its position then.
Vec2 restPoint(PlayerWorld& w, int frames = 600) {
  for (int i = 0; i < frames && (i < 5 || w.velocity().length() > 0.01f); ++i) w.step();
  return w.position();
}

TEST(DashForecast, EndsWhereTheDashComesToRestWhateverItsSpeedAndDirection) {
  struct Case {
    Vec2 dir;
    float speed;
  };
  for (const Case c :
       {Case{{1, 0}, 4}, Case{{0, 1}, 12}, Case{Vec2{-1, 1}.normalized(), 25}, Case{{0, -1}, 60}}) {
    SCOPED_TRACE(c.speed);
    PlayerWorld w(Type::Tactical);
    const auto forecast = project::forecastDash(*w.controller, c.dir, c.speed);
    EXPECT_TRUE(forecast.slashed.empty());
    EXPECT_EQ(forecast.stoppedBy, nullptr);
    w.controller->dashMove(c.dir, c.speed);
    const Vec2 rest = restPoint(w);
    EXPECT_NEAR(forecast.end.x, rest.x, 0.05f);
    EXPECT_NEAR(forecast.end.y, rest.y, 0.05f);
  }
}

TEST(DashForecast, AWallEndsItWhereThePlayerTouchesIt) {
  PlayerWorld w(Type::Tactical, Json::object(), Json::object(),
                Json::array({test::wall(50, {-5, 3}, {5, 3})}));
  const auto forecast = project::forecastDash(*w.controller, {0, 1}, 20);
  EXPECT_NEAR(forecast.end.y, 3 - 0.4f, 0.02f) << "its radius short of the wall";
  EXPECT_NEAR(forecast.end.x, 0, 1e-3f);
}

TEST(DashForecast, NamesTheEnemiesItSlashesAndTheShieldThatStopsIt) {
  // Two plain enemies on the line, then one solid enemy facing the player (its front blocks).
  const Json enemies =
      Json::array({enemy(60, {2, 0}), enemy(61, {4, 0}),
                   enemy(62, {6.5f, 0}, {{"solid", true}, {"killableDotProd", 0.5}})});
  PlayerWorld w(Type::Tactical, Json::object(), Json::object(), enemies, 3);
  auto* a = w.scene.findObject("Enemy 60")->getComponent<project::EnemyController>();
  auto* b = w.scene.findObject("Enemy 61")->getComponent<project::EnemyController>();
  auto* shield = w.scene.findObject("Enemy 62")->getComponent<project::EnemyController>();
  const auto forecast = project::forecastDash(*w.controller, {1, 0}, 30);
  ASSERT_EQ(forecast.slashed.size(), 2u);
  EXPECT_EQ(forecast.slashed[0], a);
  EXPECT_EQ(forecast.slashed[1], b);
  // A solid enemy facing down (its default) meets a dash to the right side-on: dot 0 < 0.5.
  EXPECT_EQ(forecast.stoppedBy, shield);
  EXPECT_LT(forecast.end.x, 6.5f);

  // Slashed enemies die and go: watch them through references that see them go.
  const engine::Ref<project::EnemyController> first(a), second(b), held(shield);
  w.controller->dashMove({1, 0}, 30);
  w.step(90);
  EXPECT_TRUE(!first || first->dead());
  EXPECT_TRUE(!second || second->dead());
  ASSERT_TRUE(held);
  EXPECT_FALSE(held->dead()) << "the forecast said it would hold";
}

// The player's body as the shipped template has it: no friction, a little bounce, a bullet.
void asShipped(PlayerWorld& w) {
  w.controller->coll()->setFriction(0);
  w.controller->coll()->setBounciness(0.2f);
  w.rb->setIsBullet(true);
}

// `wall` with more fields on its collider.
Json with(Json wall, const Json& fields) {
  wall["components"][0] = testsupport::merged(wall["components"][0], fields);
  return wall;
}

// A room's walls as the levels build them: one closed frame with a rounded edge.
Json room(float x, float y, Json fields = Json::object()) {
  fields["edgeRadius"] = 0.2;
  fields["points"] = {{-x, -y}, {x, -y}, {x, y}, {-x, y}, {-x, -y}};
  return with(test::wall(50, {-x, -y}, {x, -y}), fields);
}

// Where the line through `p` along `d` meets the one through `q` along `e`.
Vec2 meet(Vec2 p, Vec2 d, Vec2 q, Vec2 e) {
  const auto cross = [](Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; };
  return p + d * (cross(q - p, e) / cross(d, e));
}

// The real dash, one physics step a frame: the points where its way turns (each found where
// the lines before and after the turn meet), and where it comes to rest.
struct Way {
  std::vector<Vec2> bends;
  Vec2 rest;
};
Way realDash(PlayerWorld& w, Vec2 dir, float speed) {
  w.dt = 0.02;
  Way way;
  w.controller->dashMove(dir, speed);
  Vec2 p = w.position(), v = w.velocity();
  for (int i = 0; i < 600 && w.velocity().length() > 0.01f; ++i) {
    w.step();
    const Vec2 q = w.position(), u = w.velocity();
    if (u.length() > 0.05f && Vec2::dot(u.normalized(), v.normalized()) < 0.9995f)
      way.bends.push_back(meet(p, v.normalized(), q, u.normalized()));
    p = q;
    v = u;
  }
  way.rest = w.position();
  return way;
}

TEST(DashForecast, FollowsTheBouncesOfTheRealDash) {
  const Json bumper = {
      {"id", 70}, {"template", "prefabs/bumper"}, {"transform", {{"position", {2.2, 2.4, 0}}}}};
  struct Case {
    const char* what;
    Json objects;
    bool shipped;
    Vec2 dir;
    float speed;
    std::size_t bounces;
    float near = 0.05f;
    Vec2 from{};
  };
  const Case cases[] = {
      {"a wall at an angle", Json::array({room(4.7f, 6.7f)}), true, {1, 0.6f}, 30, 1},
      {"a bouncy wall",
       Json::array({room(4.7f, 6.7f, {{"bounciness", 0.9}})}),
       true,
       {1, 0.25f},
       30,
       1},
      // Resting on the floor's edge, along it into the slanted right-hand wall, which is a
      // part of the same collider.
      {"along the wall it rests on",
       Json::array({with(
           test::wall(50, {}, {}),
           {{"edgeRadius", 0.2},
            {"points", {{-4.7, -6.7}, {4.7, -6.7}, {6.7, 6.7}, {-4.7, 6.7}, {-4.7, -6.7}}}})}),
       true,
       {1, 0},
       30,
       1,
       0.05f,
       {0, -6.297f}},
      {"friction on both sides", Json::array({room(4.7f, 6.7f)}), false, {1, 0.6f}, 30, 1},
      // The kick comes after the step of the hit: the real way turns up to a step past it.
      {"a bumper's kick", Json::array({room(4.7f, 6.7f), bumper}), true, {1, 1}, 30, 1, 0.12f},
      {"more bounces than followed",
       Json::array({with(test::wall(51, {-1.5f, -20}, {-1.5f, 20}), {{"bounciness", 1}}),
                    with(test::wall(52, {1.5f, -20}, {1.5f, 20}), {{"bounciness", 1}})}),
       true,
       {1, 0.4f},
       30,
       project::kMaxForecastBounces},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayerWorld w(Type::Tactical, Json::object(), Json::object(), c.objects);
    ASSERT_EQ(w.loadErrors, 0u);
    if (c.shipped) asShipped(w);
    if (c.from.sqrLength() > 0) {
      w.rb->setPosition(c.from);
      w.step(5);
    }
    const auto forecast = project::forecastDash(*w.controller, c.dir.normalized(), c.speed);
    ASSERT_EQ(forecast.path.size(), c.bounces + 2);
    EXPECT_EQ(forecast.path.back().x, forecast.end.x);
    EXPECT_EQ(forecast.path.back().y, forecast.end.y);
    const Way way = realDash(w, c.dir.normalized(), c.speed);
    const bool cut = c.bounces == project::kMaxForecastBounces;
    ASSERT_GE(way.bends.size(), c.bounces + (cut ? 1 : 0));
    for (std::size_t i = 0; i < c.bounces; ++i) {
      EXPECT_NEAR(forecast.path[i + 1].x, way.bends[i].x, c.near) << "bounce " << i;
      EXPECT_NEAR(forecast.path[i + 1].y, way.bends[i].y, c.near) << "bounce " << i;
    }
    // Stopped at the wall after the last bounce followed, or at rest where the dash rests.
    const Vec2 end = cut ? way.bends[c.bounces] : way.rest;
    EXPECT_NEAR(forecast.end.x, end.x, 0.05f);
    EXPECT_NEAR(forecast.end.y, end.y, 0.05f);
  }
}

TEST(DashForecast, NamesAnEnemyMetAfterABounceAndTheDashSlashesIt) {
  // Aimed past it at the wall, the dash comes back off the wall through it.
  PlayerWorld w(Type::Tactical, Json::object(), Json::object(),
                Json::array({room(4.9f, 6.9f), enemy(60, {3.9f, 3.6f})}));
  asShipped(w);
  const engine::Ref<project::EnemyController> target(
      w.scene.findObject("Enemy 60")->getComponent<project::EnemyController>());
  const Vec2 dir = Vec2{1, 0.6f}.normalized();
  const auto forecast = project::forecastDash(*w.controller, dir, 30);
  ASSERT_EQ(forecast.slashed.size(), 1u);
  EXPECT_EQ(forecast.slashed[0], target.get());
  EXPECT_EQ(forecast.stoppedBy, nullptr);
  ASSERT_EQ(forecast.path.size(), 3u);
  EXPECT_GT(forecast.path[1].x, 4.2f) << "the bounce comes first";

  const Way way = realDash(w, dir, 30);
  EXPECT_TRUE(!target || target->dead());
  EXPECT_NEAR(forecast.end.x, way.rest.x, 0.1f);
  EXPECT_NEAR(forecast.end.y, way.rest.y, 0.1f);
}

TEST(DashForecast, NamesAnEnemyTouchedBehindThePlayer) {
  // A dash answers every enemy the player touches, whichever way it goes.
  PlayerWorld w(Type::Tactical, Json::object(), Json::object(),
                Json::array({enemy(60, {-0.78f, 0})}));
  const engine::Ref<project::EnemyController> behind(
      w.scene.findObject("Enemy 60")->getComponent<project::EnemyController>());
  w.step(3);
  ASSERT_EQ(w.controller->touchingEnemies().size(), 1u);
  const auto forecast = project::forecastDash(*w.controller, {1, 0}, 20);
  ASSERT_EQ(forecast.slashed.size(), 1u);
  EXPECT_EQ(forecast.slashed[0], behind.get());
  w.controller->dashMove({1, 0}, 20);
  w.step(30);
  EXPECT_TRUE(!behind || behind->dead());
}

TEST(AimPreview, MarksWhatTheAimWouldHitAndHidesWhenTheAimGoesElsewhere) {
  const Json enemies = Json::array(
      {enemy(60, {0, 2}), enemy(61, {2, 0}, {{"solid", true}, {"killableDotProd", 0.9}})});
  PlayerWorld w(Type::Tactical, Json::object(), Json::object(), enemies);
  auto& preview = w.player->addComponent<project::AimPreview>();
  const Vec2 end = preview.show({0, 1}, 20);
  EXPECT_EQ(preview.marksShown(), 1);
  EXPECT_EQ(end.x, preview.forecast().end.x);
  EXPECT_EQ(end.y, preview.forecast().end.y);
  preview.show({1, 0}, 20);
  EXPECT_EQ(preview.marksShown(), 1) << "the shield's warning: met side-on";
  EXPECT_NE(preview.forecast().stoppedBy, nullptr);
  preview.show({-1, 0}, 5);
  EXPECT_EQ(preview.marksShown(), 0);
  preview.show({0, 1}, 20);
  preview.hide();
  EXPECT_EQ(preview.marksShown(), 0);
  int active = 0;
  for (auto* o : w.scene.rootObjects())
    if (o->name() == "Aim Mark" && o->activeSelf()) ++active;
  EXPECT_EQ(active, 0);
}

TEST(AimPreview, TheAimLineBendsWhereTheDashWouldBounce) {
  PlayerWorld w(Type::Tactical, Json::object(), Json::object(), Json::array({room(4.7f, 6.7f)}));
  asShipped(w);
  auto& preview = w.player->addComponent<project::AimPreview>();
  w.input->onStart();  // the input finds the preview at its start
  // A full-strength aim up and to the right, at the right-hand wall.
  w.play(engine::InputScript().press(0, {1, 1}, true).moveTo(1, {6, 4}, true));
  w.step(2);
  const auto& path = preview.forecast().path;
  ASSERT_EQ(path.size(), 3u);
  EXPECT_GT(path[1].x, 4) << "at the wall";
  ASSERT_EQ(w.line->positionCount(), 3);
  for (int i = 1; i < 3; ++i) {
    EXPECT_EQ(w.line->getPosition(i).x, path[static_cast<std::size_t>(i)].x);
    EXPECT_EQ(w.line->getPosition(i).y, path[static_cast<std::size_t>(i)].y);
  }
}

}  // namespace
