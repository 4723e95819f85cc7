// Lines, trails and particles: the geometry they hand to the draw list and how they live over
// game time.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/physics2d/circle_collider2d.hpp"
#include "engine/physics3d/sphere_collider3d.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/trail_renderer.hpp"
#include "render/scene_fixture.hpp"

namespace {

using engine::Color;
using engine::Vec3;
using engine::render::LineRenderer;
using engine::render::Material;
using engine::render::MaterialShader;
using engine::render::ParticleSpace;
using engine::render::ParticleSystem;
using engine::render::ParticleValue;
using engine::render::TrailRenderer;

constexpr double kFrameDt = 1.0 / 60;

class Renderers : public ::testing::Test {
 protected:
  test::RenderScene world;
  engine::SceneObject& object = world.scene.createObject("thing");
  const engine::render::DrawList& build() { return world.renderer.buildDrawList(); }
};

TEST_F(Renderers, ALineIsARibbonThroughItsPointsAcrossTheView) {
  auto& line = object.addComponent<LineRenderer>();
  line.setPositions({{0, 0, 0}, {3, 0, 0}, {3, 4, 0}});
  line.startWidth = 0.2f;
  line.endWidth = 0.6f;
  line.startColor = Color::white();
  line.endColor = Color(1, 1, 1, 0);
  // Its own instance, as the aiming line keeps to write "dist" into.
  line.material()->shader = MaterialShader::FadeLine;
  line.material()->setFloat("dist", 5);

  const auto& list = build();
  ASSERT_EQ(list.strips.size(), 1u);
  const auto& strip = list.strips[0];
  ASSERT_EQ(strip.vertexCount, 6u);
  EXPECT_EQ(strip.shader, MaterialShader::FadeLine);
  EXPECT_FLOAT_EQ(strip.fadeStart, 5);
  const auto* v = &list.stripVertices[strip.firstVertex];
  // Each point becomes a pair straddling it, apart by the width there, in the view plane.
  for (int i = 0; i < 3; ++i) {
    const Vec3 mid = (v[2 * i].position + v[2 * i + 1].position) * 0.5f;
    EXPECT_NEAR(Vec3::distance(mid, line.getPosition(i)), 0, 1e-5);
    EXPECT_NEAR(v[2 * i].position.z, 0, 1e-5);
  }
  EXPECT_NEAR(Vec3::distance(v[0].position, v[1].position), 0.2f, 1e-4);
  EXPECT_NEAR(Vec3::distance(v[4].position, v[5].position), 0.6f, 1e-4);
  // Distance along the line drives the fade; colour runs from start to end by that distance.
  EXPECT_FLOAT_EQ(v[2].along, 3);
  EXPECT_FLOAT_EQ(v[4].along, 7);
  EXPECT_NEAR(v[2].color.a, 1 - 3.f / 7, 1e-5);

  // Repeated points add nothing, a single point draws nothing.
  line.setPositions({{0, 0, 0}, {0, 0, 0}, {1, 0, 0}});
  EXPECT_EQ(build().strips.at(0).vertexCount, 4u);
  line.setPositionCount(1);
  EXPECT_TRUE(build().strips.empty());
}

TEST_F(Renderers, ATrailFollowsItsObjectAndForgetsPointsOlderThanItsTime) {
  auto& trail = object.addComponent<TrailRenderer>();
  trail.time = 0.26f;
  trail.minVertexDistance = 0.01f;
  for (int i = 0; i < 10; ++i) {
    object.transform().setPosition({static_cast<float>(i) * 0.5f, 0, 0});
    world.app.step(kFrameDt);
  }
  // 0.26 s at 60 frames per second keeps 15 points; 10 were made.
  EXPECT_EQ(trail.positionCount(), 10);
  EXPECT_EQ(build().strips.size(), 1u);
  trail.emitting = false;
  for (int i = 0; i < 10; ++i) world.app.step(kFrameDt);
  EXPECT_EQ(trail.positionCount(), 6);  // the four oldest are 16/60 s old and gone

  // A freeze holds the trail as it is.
  world.app.time().setTimeScale(0);
  for (int i = 0; i < 30; ++i) world.app.step(kFrameDt);
  EXPECT_EQ(trail.positionCount(), 6);
  world.app.time().setTimeScale(1);
  for (int i = 0; i < 30; ++i) world.app.step(kFrameDt);
  EXPECT_EQ(trail.positionCount(), 0);
  EXPECT_TRUE(build().strips.empty());
}

TEST_F(Renderers, ParticlesLiveTheirDrawnLifetimeAndBurstOnTime) {
  auto& ps = object.addComponent<ParticleSystem>();
  ps.stop(true);
  ps.startLifetime = ParticleValue(0.7f, 1.0f);
  ps.startSpeed = ParticleValue(0);
  ps.rateOverTime = 0;
  ps.looping = false;
  ps.duration = 2;
  ps.bursts = {{0, 30}, {0.5f, 20}};
  ps.play();
  ps.simulate(0.1f);  // new particles begin at the end of the step that makes them
  EXPECT_EQ(ps.particleCount(), 30);
  ps.simulate(0.45f);  // 0.55 s: the second burst is out, none of the first has died yet
  EXPECT_EQ(ps.particleCount(), 50);
  ps.simulate(0.6f);  // the first burst is 1.05 s old (lifetime <= 1), the second 0.6 s
  EXPECT_EQ(ps.particleCount(), 20);
  ps.simulate(1.0f);
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_FALSE(ps.isAlive());

  // emit() works whether playing or not, and never beyond maxParticles.
  ps.maxParticles = 25;
  ps.emit(40);
  EXPECT_EQ(ps.particleCount(), 25);
  const auto& list = build();
  ASSERT_EQ(list.particleBatches.size(), 1u);
  EXPECT_EQ(list.particleBatches[0].count, 25u);
}

TEST_F(Renderers, ASystemThatDestroysItselfWaitsUntilItHasPlayedOut) {
  auto quiet = [&](const char* name) -> ParticleSystem& {
    auto& o = world.scene.createObject(name);
    o.setActive(false);
    auto& ps = o.addComponent<ParticleSystem>();
    ps.playOnAwake = false;
    ps.destroyWhenDone = true;
    o.setActive(true);
    return ps;
  };
  ParticleSystem& idle = quiet("idle");  // never plays: stays
  ParticleSystem& ps = quiet("burst");
  ps.looping = false;
  ps.duration = 0.5f;
  ps.rateOverTime = 0;
  ps.startLifetime = ParticleValue(1.5f);
  ps.bursts = {{0, 5}};
  const engine::Ref<engine::SceneObject> burst(&ps.sceneObject()), waiting(&idle.sceneObject());
  world.app.step(kFrameDt);
  ps.play();
  for (int i = 0; i < 60; ++i) world.app.step(kFrameDt);  // 1 s: the burst still shows
  ASSERT_TRUE(burst);
  EXPECT_TRUE(ps.isAlive());
  for (int i = 0; i < 60; ++i) world.app.step(kFrameDt);
  EXPECT_FALSE(burst);
  EXPECT_TRUE(waiting);
}

TEST_F(Renderers, WorldParticlesStayPutWhileLocalOnesMoveWithTheirObject) {
  for (ParticleSpace space : {ParticleSpace::World, ParticleSpace::Local}) {
    SCOPED_TRACE(space == ParticleSpace::World ? "world" : "local");
    auto& ps = world.scene.createObject("emitter").addComponent<ParticleSystem>();
    ps.stop(true);
    ps.simulationSpace = space;
    ps.startSpeed = ParticleValue(0);
    ps.startLifetime = ParticleValue(5);
    ps.shapeRadius = 0;
    ps.emit(1);
    const Vec3 before = ps.particlePosition(0);
    ps.transform().setPosition({3, 0, 0});
    ps.simulate(0.1f);
    const Vec3 after = ps.particlePosition(0);
    EXPECT_NEAR(after.x - before.x, space == ParticleSpace::World ? 0 : 3, 1e-4);
  }
}

TEST_F(Renderers, GravityPullsParticlesDownAndDragSlowsThem) {
  auto& ps = object.addComponent<ParticleSystem>();
  ps.stop(true);
  ps.simulationSpace = ParticleSpace::World;
  ps.shape = engine::render::ParticleShape::Cone;
  ps.shapeAngle = 0;  // straight along +y
  ps.startSpeed = ParticleValue(4);
  ps.startLifetime = ParticleValue(10);
  ps.shapeRadius = 0;
  ps.gravityModifier = 1;
  ps.emit(1);
  for (int i = 0; i < 100; ++i) ps.simulate(0.01f);
  // One second: y = 4 t - g t² / 2 (semi-implicit Euler lands within a few centimetres).
  EXPECT_NEAR(ps.particlePosition(0).y, 4 - 9.81f / 2, 0.06f);
}

/// Counts the particle-collision messages its object gets, by the object struck.
struct StrikeCounter : engine::Component {
  std::vector<std::string> struck;
  void onParticleCollision(engine::SceneObject& other) override { struck.push_back(other.name()); }
};

TEST_F(Renderers, ParticlesStrikeCollidersAndTellTheirObjectOncePerColliderAndFrame) {
  // A wall (a 2D circle on the playfield) to the right and a 3D ball (a coin's target) above.
  engine::SceneObject& wall = world.scene.createObject("wall");
  wall.transform().setPosition({2, 0, 0});
  wall.addComponent<engine::physics2d::CircleCollider2D>().setRadius(0.5f);
  engine::SceneObject& target = world.scene.createObject("target");
  target.transform().setPosition({0, 2, 0});
  target.addComponent<engine::physics3d::SphereCollider3D>().radius = 0.5f;

  auto& counter = object.addComponent<StrikeCounter>();
  auto& ps = object.addComponent<ParticleSystem>();
  ps.stop(true);
  ps.simulationSpace = ParticleSpace::World;
  ps.shape = engine::render::ParticleShape::Cone;
  ps.shapeRadius = 0;
  ps.startSpeed = ParticleValue(10);
  ps.startLifetime = ParticleValue(5);
  ps.startSize = ParticleValue(0.1f);
  ps.collision = true;
  ps.collisionBounce = 1;
  ps.collisionLifetimeLoss = 1;  // a particle dies where it strikes

  ps.shapeAngle = 0;  // straight up, at the ball
  ps.emit(3);
  ps.simulate(0.05f);
  EXPECT_TRUE(counter.struck.empty());
  ps.simulate(0.15f);  // all three reach the ball in this step: one message
  EXPECT_EQ(counter.struck, (std::vector<std::string>{"target"}));
  EXPECT_EQ(ps.particleCount(), 0);

  // Sideways at the wall; with no lifetime lost a particle bounces back off it.
  object.transform().setLocalEulerAngles({0, 0, -90});  // +y of the cone turns to +x
  ps.collisionLifetimeLoss = 0;
  ps.emit(1);
  ps.simulate(0.2f);
  EXPECT_EQ(counter.struck.back(), "wall");
  EXPECT_LT(ps.particlePosition(0).x, 1.6f) << "stopped at the wall's surface";
  ps.simulate(0.1f);
  EXPECT_LT(ps.particlePosition(0).x, 1.4f) << "and flying back";
}

TEST_F(Renderers, HomingParticlesReachTheTargetWhereverItMovesAndReportEachArrivalOnce) {
  engine::SceneObject& coin = world.scene.createObject("counter");
  coin.transform().setPosition({4, 3, 0});
  auto& ps = object.addComponent<ParticleSystem>();
  ps.stop(true);
  ps.simulationSpace = ParticleSpace::World;
  ps.shape = engine::render::ParticleShape::Point;
  ps.startSpeed = ParticleValue(2);
  ps.startLifetime = ParticleValue(5);
  ps.target = &coin.transform();
  ps.targetDelay = ParticleValue(0.2f);
  ps.targetFlightTime = ParticleValue(0.5f);
  int arrived = 0;
  ps.targetReached.add([&] {
    // A listener may emit again from inside the report.
    if (++arrived == 1) ps.emit(1);
  });

  ps.emit(3);
  for (int i = 0; i < 4; ++i) ps.simulate(0.1f);  // 0.4 s: half way home
  coin.transform().setPosition({-4, 3, 0});       // the counter moves: they follow it
  ps.simulate(0.25f);                             // 0.65 s
  EXPECT_EQ(arrived, 0);
  ASSERT_EQ(ps.particleCount(), 3);
  for (int i = 0; i < 3; ++i)
    EXPECT_LT((ps.particlePosition(i) - Vec3{-4, 3, 0}).length(), 2.5f) << i;
  ps.simulate(0.05f);  // 0.7 s: all three are in
  EXPECT_EQ(arrived, 3);
  EXPECT_EQ(ps.particleCount(), 1) << "the one the first report emitted";
  ps.simulate(0.7f);
  EXPECT_EQ(arrived, 4);
  EXPECT_EQ(ps.particleCount(), 0);
}

TEST_F(Renderers, AHomingParticleThatDiesOrLosesItsTargetOnTheWayNeverArrives) {
  struct Case {
    const char* name;
    float lifetime;
    bool targetGoes;  // destroyed half way home
  };
  const Case cases[] = {{"its life ends first", 0.5f, false}, {"the target goes", 5, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::SceneObject& coin = world.scene.createObject("counter");
    coin.transform().setPosition({0, 5, 0});
    auto& ps = world.scene.createObject("coins").addComponent<ParticleSystem>();
    ps.stop(true);
    ps.simulationSpace = ParticleSpace::World;
    ps.startSpeed = ParticleValue(0);
    ps.startLifetime = ParticleValue(c.lifetime);
    ps.target = &coin.transform();
    ps.targetFlightTime = ParticleValue(1);
    int arrived = 0;
    ps.targetReached.add([&] { ++arrived; });
    ps.emit(2);
    ps.simulate(0.4f);
    if (c.targetGoes) world.app.destroyImmediate(coin);
    const Vec3 before = ps.particlePosition(0);
    ps.simulate(0.2f);
    if (c.targetGoes) {
      ASSERT_EQ(ps.particleCount(), 2);
      EXPECT_GT(ps.particlePosition(0).y, before.y) << "flies on as it was going";
    }
    ps.simulate(5);
    EXPECT_EQ(arrived, 0);
    EXPECT_EQ(ps.particleCount(), 0);
  }
}

TEST_F(Renderers, AnUnscaledSystemKeepsMovingWhileTheGameClockIsStopped) {
  auto make = [&](const char* name, bool unscaled) -> ParticleSystem& {
    auto& ps = world.scene.createObject(name).addComponent<ParticleSystem>();
    ps.stop(true);
    ps.simulationSpace = ParticleSpace::World;
    ps.shape = engine::render::ParticleShape::Cone;
    ps.shapeAngle = 0;
    ps.startSpeed = ParticleValue(3);
    ps.useUnscaledTime = unscaled;
    ps.emit(1);
    return ps;
  };
  ParticleSystem& scaled = make("scaled", false);
  ParticleSystem& unscaled = make("unscaled", true);
  world.app.time().setTimeScale(0);
  for (int i = 0; i < 30; ++i) world.app.step(kFrameDt);
  EXPECT_NEAR(scaled.particlePosition(0).y, 0, 1e-5);
  EXPECT_NEAR(unscaled.particlePosition(0).y, 1.5f, 0.06f);
  EXPECT_FLOAT_EQ(unscaled.frameDeltaTime(), static_cast<float>(kFrameDt));
  EXPECT_EQ(scaled.frameDeltaTime(), 0);
}

}  // namespace
