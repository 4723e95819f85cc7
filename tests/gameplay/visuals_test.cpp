// The player's aiming line, trails and sparks, and the shared entity visuals: stretch, facing,
// hit punch and slash effects.

#include <gtest/gtest.h>

#include "engine/physics2d/contact2d.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/trail_renderer.hpp"
#include "player_fixture.hpp"

namespace {

using engine::Vec2;
using engine::Vec3;
using test::Json;
using test::PlayerWorld;
using Type = project::PlayerInput::InputType;

constexpr float kVisualEps = 1e-4f;

// With 16 inner vertices the line has 18 points, since both ends are added. Inner point k sits at
// k/18 of the way, so for a length of 3 point 16 is at 2.667 and the last gap, to point 17 at 3,
// is 0.333: twice the usual 0.167.
TEST(AimLine, StraightLineHasItsPointsAndDist) {
  PlayerWorld w(Type::Tactical);
  w.vis->showLine(Vec2{3, 0});
  ASSERT_EQ(w.line->positionCount(), 18);
  EXPECT_EQ(w.line->getPosition(0), (Vec3{0, 0, 0}));
  for (int k = 1; k <= 16; ++k)
    EXPECT_NEAR(w.line->getPosition(k).x, 3.f * k / 18, kVisualEps) << k;
  EXPECT_NEAR(w.line->getPosition(17).x, 3, kVisualEps);
  EXPECT_FLOAT_EQ(w.vis->lineMaterial()->getFloat("dist"), 2);
  EXPECT_TRUE(w.line->hasMaterialInstance()) << "\"dist\" goes to this line only";
  w.vis->stopShowingLine();
  EXPECT_EQ(w.line->positionCount(), 0);
}

// The given path leaves out the player's own position; the line puts it in front, so two points
// become three.
TEST(AimLine, PathRunsFromThePlayerThroughEveryPoint) {
  PlayerWorld w(Type::Consecutive);
  w.vis->showLine(std::vector<Vec2>{{0, 1}, {1, 1}});
  ASSERT_EQ(w.line->positionCount(), 3);
  EXPECT_EQ(w.line->getPosition(1), (Vec3{0, 1, 0}));
  EXPECT_EQ(w.line->getPosition(2), (Vec3{1, 1, 0}));
  EXPECT_FLOAT_EQ(w.vis->lineMaterial()->getFloat("dist"), 1);
}

TEST(AimLine, ANegativeVertexCountStillDrawsTheEnds) {
  // With -5 inner vertices only the two ends are left, so index 1 is already the target.
  PlayerWorld w(Type::Tactical, Json::object(), Json::object(), Json::array(), 3, {{"verts", -5}});
  w.vis->showLine(Vec2{0, 2});
  ASSERT_EQ(w.line->positionCount(), 2);
  EXPECT_EQ(w.line->getPosition(1), (Vec3{0, 2, 0}));
}

TEST(CollisionSparks, SpawnFromTheMinimumRelativeSpeed) {
  PlayerWorld w(Type::Tactical, Json::object(), Json::object(), Json::array(), 3,
                {{"collisionParticPrefab", "prefabs/collision_sparks"}});
  // Counts by name among the scene's roots, so sparks are only seen here if they spawn without a
  // parent. Each comparison adds 0 or 1.
  auto sparks = [&] {
    int n = 0;
    for (auto* o : w.scene.rootObjects()) n += o->name() == "Collision Sparks";
    return n;
  };
  engine::physics2d::Contact2D c;
  c.contactCount = 1;
  c.contacts[0].point = {1, 2};
  c.contacts[0].normal = {0, 1};
  c.relativeVelocity = {0.9f, 0};
  w.vis->receiveColl(&c, {});
  EXPECT_EQ(sparks(), 0);
  // A relative speed of exactly 1 already spawns, while 0.9 above did not, so the limit itself
  // counts as fast enough.
  c.relativeVelocity = {0, 1};
  w.vis->receiveColl(&c, {});
  ASSERT_EQ(sparks(), 1);
  // A null contact is accepted and spawns nothing, so the count stays at 1.
  w.vis->receiveColl(nullptr, {});
  EXPECT_EQ(sparks(), 1);
  auto* spawned = w.scene.findObject("Collision Sparks");
  EXPECT_EQ(spawned->transform().position(), (Vec3{1, 2, 0}));
  const Vec3 forward = spawned->transform().forward();
  EXPECT_NEAR(forward.y, 1, kVisualEps) << "forward along the normal";
}

TEST(DashVisuals, SwordParticlesLiveLongerAfterAKillUntilTheDashEnds) {
  // The ids tie these fields to the two objects below, and parent 10 is the player's own object,
  // which is why they are found under "Player/".
  const Json visFields = {{"trailSwordPartic", {{"object", 13}}}, {"trailSword", {{"object", 14}}}};
  const Json extra = Json::array({{{"id", 13},
                                   {"name", "Sparks"},
                                   {"parent", 10},
                                   {"components", {{{"type", "ParticleSystem"}}}}},
                                  {{"id", 14},
                                   {"name", "Tip"},
                                   {"parent", 10},
                                   {"components", {{{"type", "TrailRenderer"}}}}}});
  PlayerWorld w(Type::Tactical, Json::object(), Json::object(), extra, 3, visFields);
  auto* partic =
      w.scene.findObject("Player/Sparks")->getComponent<engine::render::ParticleSystem>();
  auto* trail = w.scene.findObject("Player/Tip")->getComponent<engine::render::TrailRenderer>();
  // The resting range, which the later checks scale: 1.5 times during the dash (0.1875 to 0.375)
  // and 2 times after a kill (0.25 to 0.5). The kill factor applies to the resting range, not on
  // top of the dash's. These fractions are exact in binary, so plain equality works.
  EXPECT_EQ(partic->startLifetime, engine::render::ParticleValue(0.125f, 0.25f));
  w.controller->dashMove({1, 0}, 10);
  EXPECT_TRUE(trail->emitting);
  EXPECT_FLOAT_EQ(trail->time, 0.125f);
  EXPECT_EQ(partic->startLifetime, engine::render::ParticleValue(0.1875f, 0.375f));
  w.controller->receiveKill();
  EXPECT_EQ(partic->startLifetime, engine::render::ParticleValue(0.25f, 0.5f));
  // The cap of 240 steps turns a dash that never ends into a failed assertion instead of a hang.
  for (int i = 0; i < 240 && w.controller->inSlash(); ++i) w.step();
  ASSERT_FALSE(w.controller->inSlash());
  EXPECT_FALSE(trail->emitting);
  EXPECT_EQ(partic->startLifetime, engine::render::ParticleValue(0.125f, 0.25f));
}

TEST(EntityStretch, ScalesWidthAndLengthWithSpeed) {
  struct Case {
    float speed;
    float width, length;
  };
  PlayerWorld w(Type::Tactical);
  // Width is 1 - speed/30 and length is 1 + speed/30. Neither is clamped: at 45 the width goes
  // negative, to -0.5, and the length reaches 2.5.
  for (Case c : {Case{0, 1, 1}, Case{15, 0.5f, 1.5f}, Case{30, 0, 2}, Case{45, -0.5f, 2.5f}}) {
    SCOPED_TRACE(c.speed);
    w.visuals->doStretch(c.speed);
    const Vec3 s = w.visuals->model()->localScale();
    EXPECT_NEAR(s.x, c.width, kVisualEps);
    EXPECT_NEAR(s.y, c.length, kVisualEps);
    EXPECT_NEAR(s.z, 1, kVisualEps);
  }
}

TEST(EntityStretch, LeftAloneDuringAHitPunchWhichRestartsFromRest) {
  PlayerWorld w(Type::Tactical);
  w.visuals->doStretch(15);
  w.visuals->hitBlinkAndScale(false);
  EXPECT_EQ(w.visuals->model()->localScale(), Vec3::one()) << "the punch starts from rest";
  w.step(2);
  const Vec3 punched = w.visuals->model()->localScale();
  // Without the punch this would set the scale to (0, 2, 1); while one runs, the call must change
  // nothing.
  w.visuals->doStretch(30);
  EXPECT_EQ(w.visuals->model()->localScale(), punched);
  w.visuals->hitBlinkAndScale(true);  // completes the first punch at once
  EXPECT_EQ(w.visuals->model()->localScale(), Vec3::one());
  // Long enough for the second punch to finish, after which stretching works again.
  w.step(30);
  w.visuals->doStretch(15);
  EXPECT_NEAR(w.visuals->model()->localScale().x, 0.5f, kVisualEps) << "stretches again afterwards";
}

TEST(EntityFacing, AngleFollowsTheDirectionAndZeroGivesNinety) {
  struct Case {
    Vec2 dir;
    float degrees;
  };
  // The angles equal atan2(y, x) in degrees plus 90: down is -90 + 90 = 0, and left is 180 + 90 =
  // 270. A zero direction has angle 0 and so faces the same way as right.
  for (Case c : {Case{{0, -1}, 0}, Case{{1, 0}, 90}, Case{{0, 1}, 180}, Case{{0, 0}, 90},
                 Case{{-1, 0}, 270}}) {
    SCOPED_TRACE(testing::Message() << c.dir.x << "," << c.dir.y);
    const Vec3 e = project::EntityVisuals::facingRotation(c.dir).eulerAngles();
    // Adding 360 before the remainder brings a negative angle into range, so -90 compares as 270.
    EXPECT_NEAR(std::fmod(e.z + 360, 360), c.degrees, 0.01f);
  }
  PlayerWorld w(Type::Tactical);
  // The second argument makes the turn immediate. With false, the model keeps its 90 degrees until
  // steps pass.
  w.visuals->look({0, 0, 0}, true);
  EXPECT_NEAR(w.visuals->model()->eulerAngles().z, 90, 0.01f);
  w.visuals->look({0, 1, 0}, false);
  EXPECT_NEAR(w.visuals->model()->eulerAngles().z, 90, 0.01f) << "turns over time, not at once";
  w.step(600);
  EXPECT_NEAR(w.visuals->model()->eulerAngles().z, 180, 1);
}

TEST(EntityAnimator, BoolsAndTriggersWithAndWithoutReset) {
  PlayerWorld w(Type::Tactical);
  auto* v = w.visuals;
  auto* anim = v->animator();
  ASSERT_NE(anim, nullptr);
  v->doAnimBool(v->chargeHash(), true, false);
  v->doAnimBool(v->dashHash(), true, false);
  // The last argument asks for a reset of the other bools. It clears charge and dash but leaves
  // walk itself true.
  v->doAnimBool(v->walkHash(), true, true);
  EXPECT_FALSE(anim->getBool(v->chargeHash()));
  EXPECT_FALSE(anim->getBool(v->dashHash()));
  EXPECT_TRUE(anim->getBool(v->walkHash()));
  // A trigger with reset clears the bools as well, so walk ends here.
  v->doAnimTrig(v->knockbackHash(), true);
  EXPECT_FALSE(anim->getBool(v->walkHash()));
  v->setWalkSpd(2);
  EXPECT_FLOAT_EQ(anim->getFloat(v->walkSpdHash()), 2);
}

}  // namespace
