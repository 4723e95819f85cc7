// The bot's aiming: pixels and the playfield, the drag for a dash of a wanted speed and
// direction (played through the real input), and the ways into a guarded enemy.

#include "game/bot/bot_aim.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/camera.hpp"
#include "game/utility/extensions.hpp"
#include "tests/gameplay/player_fixture.hpp"

namespace {

using engine::Vec2;
using project::bot::Guard;
using project::bot::Target;

constexpr float kEps = 1e-3f;

TEST(BotAim, ScreenAndPlayfieldRoundTripThroughEitherCamera) {
  for (const bool ortho : {true, false}) {
    engine::Application app{test::headlessConfig()};
    engine::Screen::reset();
    auto& scene = app.scenes().createScene("aim");
    auto& o = scene.createObject("Main Camera");
    o.setTag("MainCamera");
    o.transform().setPosition({1, 2, -20});
    auto& camera = o.addComponent<engine::Camera>();
    camera.orthographic = ortho;
    camera.orthographicSize = 8;
    app.step(1.0 / 60);
    // The camera's own spot is the middle of the view.
    const Vec2 centre = project::bot::worldToScreen(camera, {1, 2});
    EXPECT_NEAR(centre.x, engine::Screen::width() / 2.f, 0.5f) << "ortho " << ortho;
    EXPECT_NEAR(centre.y, engine::Screen::height() / 2.f, 0.5f) << "ortho " << ortho;
    for (const Vec2 p : {Vec2{0, 0}, Vec2{-3.5f, 6}, Vec2{4, -7.25f}}) {
      const auto back = project::bot::screenToWorld(camera, project::bot::worldToScreen(camera, p));
      ASSERT_TRUE(back) << "ortho " << ortho;
      EXPECT_NEAR(back->x, p.x, kEps) << "ortho " << ortho;
      EXPECT_NEAR(back->y, p.y, kEps) << "ortho " << ortho;
    }
    // Up on the playfield is up on the screen (pixels count from the bottom).
    EXPECT_GT(project::bot::worldToScreen(camera, {1, 3}).y, centre.y);
  }
}

TEST(BotAim, AimLengthIsTheShortestReachingTheSpeed) {
  // The tactical rule with the default tuning: clamp(4 × aim, 1, 20).
  const auto rule = [](float d) { return std::clamp(4 * d, 1.f, 20.f); };
  struct Case {
    float speed, aim;
  };
  for (const Case c : {Case{8, 2}, Case{20, 5}, Case{50, 5}, Case{0.5f, 0}, Case{1, 0}}) {
    EXPECT_NEAR(project::bot::aimLengthForSpeed(rule, c.speed), c.aim, kEps) << c.speed;
  }
  // Accurate mode: no ceiling, the speed grows with the aim.
  EXPECT_NEAR(project::bot::aimLengthForSpeed([](float d) { return 3 * d; }, 45), 15, kEps);
}

TEST(BotAim, DrivenDragDashesAlongItAtTheWantedSpeed) {
  struct Case {
    Vec2 dir;
    float speed, expected;
  };
  const Case cases[] = {
      {{1, 0}, 8, 8}, {{0, 1}, 20, 20}, {{-0.6f, -0.8f}, 12, 12}, {{0.6f, 0.8f}, 60, 20}};
  for (const Case& c : cases) {
    test::PlayerWorld w(project::PlayerInput::InputType::Tactical);
    auto& input = w.app.subsystem<engine::Input>();
    const engine::Camera& camera = *engine::Camera::main();
    const float aim = project::bot::aimLengthForSpeed(
        [&](float d) { return w.input->getTacticalMoveSpeed(d); }, c.speed);
    const auto drag = project::bot::tacticalDrag(w.position(), c.dir, aim, 2);
    input.drivePointer(project::bot::worldToScreen(camera, drag.press), true);
    w.step();
    input.drivePointer(project::bot::worldToScreen(camera, drag.release), true);
    w.step();
    input.drivePointer(project::bot::worldToScreen(camera, drag.release), false);
    w.step();
    const Vec2 v = w.controller->lastVel();
    EXPECT_NEAR(v.length(), c.expected, 0.05f) << c.dir.x << "," << c.dir.y;
    EXPECT_GT(Vec2::dot(v.normalized(), c.dir.normalized()), 0.999f) << c.dir.x << "," << c.dir.y;
  }
}

TEST(BotAim, SolidAndArmouredEnemiesOnlyLetSomeWaysThrough) {
  Target solid;
  solid.facing = {0, 1};
  solid.solid = true;
  solid.killableDotProd = 0.5f;
  Target boss;  // armour on its front and its left (the facing turned by +90 degrees)
  boss.facing = {0, 1};
  boss.guards = {Guard{0, 0.3f}, Guard{90, 0.3f}};
  const Vec2 left = project::Extensions::Rotate({0, 1}, 90);
  struct Case {
    const Target* target;
    Vec2 dir;
    bool through;
  };
  const Case cases[] = {
      {&solid, {0, 1}, true},           // from straight behind
      {&solid, {0.6f, 0.8f}, true},     // behind enough
      {&solid, {0.9f, 0.436f}, false},  // too much from the side
      {&solid, {0, -1}, false},         // head on
      {&boss, {0, 1}, false},           // into the front piece
      {&boss, left, false},             // into the side piece
      {&boss, {0, -1}, true},
      {&boss, left * -1.f, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(project::bot::slashable(*c.target, c.dir, 0), c.through) << c.dir.x << "," << c.dir.y;

  // From the front, the nearest way into the solid one comes in from behind, past the margin.
  const auto way = project::bot::bestDirection(solid, {0, -1}, 0.1f);
  ASSERT_TRUE(way);
  EXPECT_GE(Vec2::dot(*way, solid.facing), 0.6f);
  EXPECT_TRUE(
      project::bot::slashable(boss, *project::bot::bestDirection(boss, {0, 1}, 0.1f), 0.1f));

  Target shut;  // armour all round
  shut.guards = {Guard{0, -1.5f}};
  EXPECT_FALSE(project::bot::bestDirection(shut, {1, 0}, 0));
}

}  // namespace
