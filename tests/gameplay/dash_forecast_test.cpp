// The dash forecast against the dash itself: where it comes to rest, the wall that stops it,
// the enemies it slashes and the shield it bounces off.

#include "game/gameplay/dash_forecast.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/ref.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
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

}  // namespace
