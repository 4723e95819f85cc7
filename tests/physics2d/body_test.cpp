// Bodies, colliders and hinges: transform sync, moves, mass, drag, motors, and bad input.

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/assets/read_context.hpp"
#include "engine/assets/scene_reader.hpp"
#include "engine/core/log.hpp"
#include "engine/physics2d/hinge_joint2d.hpp"
#include "physics2d/physics_world.hpp"

namespace {

using engine::Vec2;
using engine::Vec3;
using engine::physics2d::BodyType2D;
using engine::physics2d::HingeJoint2D;
using engine::physics2d::JointMotor2D;
using engine::physics2d::RigidBody2D;

class Bodies : public test::PhysicsWorld {
 protected:
  /// Quiet error lines, kept for the test to read.
  struct Quiet {
    engine::LogCapture log;
    Quiet() { engine::Log::setEcho(false); }
    ~Quiet() { engine::Log::setEcho(true); }
  };
};

TEST_F(Bodies, TheTransformFollowsTheBodyAndCodeMovesReachTheBody) {
  Ball b = ball("B", {0, 0}, {2, 0});
  b.object.transform().setPosition({0, 0, 1.5f});   // height above the playfield
  b.object.transform().setEulerAngles({30, 0, 0});  // a tilted model
  b.body.setAngularDrag(0);
  b.body.setAngularVelocity(90);
  steps(50);  // one second
  const Vec3 p = b.object.transform().position();
  EXPECT_NEAR(p.x, 2.f, 1e-3f);
  EXPECT_FLOAT_EQ(p.z, 1.5f);  // z is ours, not the body's
  EXPECT_NEAR(b.body.rotation(), 90.f, 0.1f);
  // The tilt about x survives the turn about z.
  const Vec3 up = b.object.transform().up();
  EXPECT_NEAR(up.z, std::sin(30.f * 3.14159265f / 180.f), 1e-3f);

  // Code teleports the transform between steps: the body starts from there.
  b.object.transform().setPosition({-5, 3, 1.5f});
  steps(1);
  EXPECT_NEAR(b.body.position().x, -5 + 2 * 0.02f, 1e-4f);
  EXPECT_NEAR(b.body.position().y, 3.f, 1e-4f);
  EXPECT_NEAR(b.body.velocity().x, 2.f, 1e-4f);
}

TEST_F(Bodies, MovesOfTheParentsReachTheBody) {
  // Steps in which nobody touched a root's transform spare the sync its comparisons; a parent's
  // move changes the body's world pose without touching its own transform.
  engine::SceneObject& room = scene.createObject("Room");
  room.transform().setPosition({10, 0, 0});
  Ball b = ball("B", {0, 0});
  steps(2);
  b.object.transform().setParent(&room.transform(), false);  // local (0, 0): the room's origin
  steps(2);
  EXPECT_NEAR(b.body.position().x, 10.f, 1e-4f);
  room.transform().setPosition({10, 5, 0});
  room.transform().setEulerAngles({0, 0, 90});
  steps(1);
  EXPECT_NEAR(b.body.position().y, 5.f, 1e-4f);
  EXPECT_NEAR(b.body.rotation(), 90.f, 1e-3f);
  steps(2);
  room.transform().setPosition({-4, 0, 0});
  steps(1);
  EXPECT_NEAR(b.body.position().x, -4.f, 1e-4f);

  // Back at the root it stays where it was, and the room's moves no longer reach it.
  b.object.transform().setParent(nullptr, true);
  steps(2);
  room.transform().setPosition({7, 7, 0});
  steps(2);
  EXPECT_NEAR(b.body.position().x, -4.f, 1e-4f);
  EXPECT_NEAR(b.body.position().y, 0.f, 1e-4f);
  b.object.transform().setPosition({3, 1, 0});
  steps(1);
  EXPECT_NEAR(b.body.position().x, 3.f, 1e-4f);
  EXPECT_NEAR(b.body.rotation(), 90.f, 1e-3f);
}

TEST_F(Bodies, AKinematicMoveSweepsAndPushesWhatIsInTheWay) {
  Ball pusher = ball("Pusher", {-2, 0});
  pusher.body.setBodyType(BodyType2D::Kinematic);
  Ball crate = ball("Crate", {0, 0});
  // A tween would call this every frame with the next point of its path.
  for (int i = 1; i <= 50; ++i) {
    pusher.body.movePosition({-2 + 0.06f * i, 0});
    steps(1);
    EXPECT_NEAR(pusher.body.position().x, -2 + 0.06f * i, 1e-4f);
  }
  EXPECT_FLOAT_EQ(pusher.body.velocity().x, 0.f);  // only moving while asked to
  EXPECT_GT(crate.body.position().x, 0.5f);        // shoved along
  EXPECT_EQ(crate.log.count("begin"), 1);
}

TEST_F(Bodies, ImpulsesAreSpeedsAtUnitMassAndDragIsDamping) {
  Ball b = ball("B", {0, 0});
  EXPECT_FLOAT_EQ(b.body.mass(), 1.f);
  b.body.addImpulse({3, 4});
  EXPECT_FLOAT_EQ(b.body.velocity().x, 3.f);
  EXPECT_FLOAT_EQ(b.body.velocity().y, 4.f);
  b.body.setMass(2);
  b.body.addImpulse({2, 0});
  EXPECT_FLOAT_EQ(b.body.velocity().x, 4.f);
  // Automatic mass: density times area.
  b.body.setUseAutoMass(true);
  b.collider.setDensity(2);
  EXPECT_NEAR(b.body.mass(), 2 * 3.14159265f * 0.25f, 1e-4f);

  Ball d = ball("Damped", {10, 0}, {10, 0});
  d.body.setLinearDrag(2);
  steps(50);
  // Box2D damps by 1 / (1 + h c) per step.
  EXPECT_NEAR(d.body.speed(), 10 * std::pow(1 / (1 + 0.02f * 2), 50.f), 1e-3f);
}

TEST_F(Bodies, ScalingTheObjectScalesTheCircleWithoutRestartingItsContact) {
  Ball post = ball("Post", {0, 0});
  post.body.setBodyType(BodyType2D::Static);
  Ball leaning = ball("Leaning", {1, 0});
  physics.setGravity({-10, 0});  // pressed against the post
  steps(5);
  ASSERT_EQ(leaning.log.count("begin"), 1);
  EXPECT_EQ(physics.overlapPoint({0, 0.8f}), nullptr);
  post.object.transform().setLocalScale({2, 1, 1});  // the larger of x and y counts
  EXPECT_FLOAT_EQ(post.collider.worldRadius(), 1.f);
  steps(30);
  EXPECT_EQ(physics.overlapPoint({0, 0.8f}), &post.collider);
  EXPECT_NEAR(leaning.body.position().x, 1.5f, 0.02f);  // pushed out by the grown post
  EXPECT_EQ(leaning.log.count("begin"), 1);
  EXPECT_EQ(leaning.log.count("end"), 0);
}

TEST_F(Bodies, CollidersThatTakeALeaversPlaceAreStillWatched) {
  // A leaver's place goes to the last collider: what the step checks of it must move along.
  Ball first = ball("First", {-5, 0});
  Ball second = ball("Second", {-5, 3});
  engine::SceneObject& post = scene.createObject("Post");  // no body: a static one of its own
  post.transform().setPosition({0, 4, 0});
  auto& postShape = post.addComponent<test::CircleCollider2D>();
  postShape.setRadius(0.5f);
  Ball grows = ball("Grows", {5, 0});
  first.object.setActive(false);   // Grows takes its place
  second.object.setActive(false);  // and Post this one's
  grows.object.transform().setLocalScale({2, 2, 1});
  post.transform().setPosition({0, -8, 0});
  steps(1);
  EXPECT_EQ(physics.overlapPoint({5, 0.8f}), &grows.collider);
  EXPECT_EQ(physics.overlapPoint({0, -8}), &postShape);
  EXPECT_EQ(physics.overlapPoint({0, 4}), nullptr);
}

TEST_F(Bodies, AHingeMotorTurnsItsBodyAndLimitsStopIt) {
  engine::SceneObject& door = scene.createObject("Door");
  door.transform().setPosition({1, 0, 0});
  auto& rb = door.addComponent<RigidBody2D>();
  auto& shape = door.addComponent<test::CircleCollider2D>();
  shape.setRadius(0.2f);
  auto& hinge = door.addComponent<HingeJoint2D>();
  hinge.setAnchor({-1, 0});  // the hinge sits at the world origin
  ASSERT_TRUE(hinge.isConnected());
  EXPECT_NEAR(hinge.connectedAnchor().x, 0.f, 1e-5f);
  hinge.setMotor({90, 50});
  hinge.setUseMotor(true);
  steps(50);
  EXPECT_NEAR(hinge.jointAngle(), 90.f, 2.f);
  EXPECT_NEAR(hinge.jointSpeed(), 90.f, 1.f);
  // The door swings about the hinge: its centre goes round the origin.
  EXPECT_NEAR(rb.position().x, 0.f, 0.05f);
  EXPECT_NEAR(rb.position().y, 1.f, 0.05f);
  EXPECT_NEAR(door.transform().eulerAngles().z, 90.f, 2.f);

  hinge.setLimits({-10, 120});
  hinge.setUseLimits(true);
  steps(100);
  // Box2D lets a limit give by its angular slop of 2 degrees.
  EXPECT_NEAR(hinge.jointAngle(), 120.f, 2.5f);
  // Reversed, it runs back down to the lower limit.
  JointMotor2D back = hinge.motor();
  back.motorSpeed = -90;
  hinge.setMotor(back);
  steps(150);
  EXPECT_NEAR(hinge.jointAngle(), -10.f, 2.5f);

  // The body made again (switched off and on): the hinge comes back by itself.
  rb.setEnabled(false);
  EXPECT_FALSE(hinge.isConnected());
  rb.setEnabled(true);
  steps(1);
  EXPECT_TRUE(hinge.isConnected());
}

TEST_F(Bodies, BadShapesAndSettingsAreReportedOnceAndSkipped) {
  Quiet quiet;
  Ball b = ball("Bad", {0, 0}, {}, 0.f);
  EXPECT_FALSE(b.collider.isInWorld());
  steps(3);  // the per-step scale check does not repeat the line
  auto& edge = wall("Edge", {{1, 1}});
  EXPECT_FALSE(edge.isInWorld());
  edge.setPoints({{1, 1}, {1, 1}});  // two points, one place
  EXPECT_FALSE(edge.isInWorld());
  b.object.transform().setLocalScale({0, 0, 1});
  b.collider.setRadius(1);
  EXPECT_FALSE(b.collider.isInWorld());  // scaled to nothing
  b.object.transform().setLocalScale({1, 1, 1});
  steps(1);
  EXPECT_TRUE(b.collider.isInWorld());  // good again: it joins the world

  engine::SceneObject& h = scene.createObject("Hinge");
  h.addComponent<RigidBody2D>();
  auto& hinge = h.addComponent<HingeJoint2D>();
  hinge.setLimits({30, -30});
  hinge.setMotor({10, -1});
  b.body.setMass(0);
  b.body.setLinearDrag(-1);
  b.body.setVelocity({NAN, 0});
  steps(1);
  EXPECT_FALSE(hinge.useLimits());
  EXPECT_FLOAT_EQ(b.body.mass(), 1.f);
  EXPECT_EQ(b.body.linearDrag(), 0.f);

  const auto errors = quiet.log.errors();
  auto count = [&](const std::string& fragment) {
    int n = 0;
    for (const auto& e : errors) n += e.find(fragment) != std::string::npos;
    return n;
  };
  EXPECT_EQ(count("CircleCollider2D on \"Bad\": the radius must be above 0"),
            2);  // 0, then 0 scaled
  EXPECT_EQ(count("EdgeCollider2D on \"Edge\": needs at least two distinct points, got 1"), 1);
  EXPECT_EQ(count("EdgeCollider2D on \"Edge\": needs at least two distinct points, got 2"), 1);
  EXPECT_EQ(count("HingeJoint2D on \"Hinge\": limits.min must not exceed limits.max"), 1);
  EXPECT_EQ(count("HingeJoint2D on \"Hinge\": a motor needs"), 1);
  EXPECT_EQ(count("RigidBody2D on \"Bad\": mass must be above 0"), 1);
  EXPECT_EQ(count("RigidBody2D on \"Bad\": linearDrag"), 1);
  EXPECT_EQ(count("RigidBody2D on \"Bad\": setVelocity"), 1);
}

TEST_F(Bodies, EdgeWallsHoldFromBothSides) {
  // A roof with its peak at (0, 0.5); balls of radius 0.3 thrown at the peak from either side.
  wall("Wall", {{-3, 0}, {0, 0.5f}, {3, 0}});
  struct Case {
    const char* what;
    float start, speed, lowest, highest;
  } cases[] = {{"from above", 2, -6, 0.75f, 2}, {"from below", -2, 6, -2, 0.25f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Ball b = ball(c.what, {0, c.start}, {0, c.speed}, 0.3f);
    steps(40);
    EXPECT_GT(b.body.position().y, c.lowest);  // never crossed
    EXPECT_LT(b.body.position().y, c.highest);
    EXPECT_EQ(b.log.count("begin"), 1);
  }
}

TEST_F(Bodies, AWallsEdgeRadiusHoldsBallsOffItWhateverItsShape) {
  // Walls as a scene file makes them: shaped, then switched on. A ball rolled at the side at
  // x = 3 rests against the wall's rounded edge, 0.2 out, whether it is one segment or a frame.
  struct Case {
    const char* what;
    std::vector<Vec2> points;
  } cases[] = {{"segment", {{3, -4}, {3, 4}}},
               {"open frame", {{-3, 4}, {3, 4}, {3, -4}}},
               {"closed frame", {{-3, -4}, {-3, 4}, {3, 4}, {3, -4}, {-3, -4}}}};
  float y = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::SceneObject& o = scene.createObject(c.what);
    o.setActive(false);
    auto& edge = o.addComponent<engine::physics2d::EdgeCollider2D>();
    edge.setPoints(c.points);
    edge.setEdgeRadius(0.2f);
    o.setActive(true);
    Ball b = ball(std::string(c.what) + " ball", {0, y}, {4, 0}, 0.3f);
    b.collider.setBounciness(0);
    steps(90);
    EXPECT_NEAR(b.body.position().x, 3 - 0.2f - 0.3f, 0.02f);
    app.destroyImmediate(o);
    app.destroyImmediate(b.object);
    y += 0.5f;
  }
}

TEST_F(Bodies, AClosedFrameKeepsWhatIsInside) {
  // The screen frame: corners going round, back to the first.
  auto& frame = wall("Frame", {{-3, -5}, {-3, 5}, {3, 5}, {3, -5}, {-3, -5}});
  EXPECT_TRUE(frame.isInWorld());
  Ball b = ball("Inside", {0, 0}, {17, 23}, 0.3f);
  b.collider.setBounciness(1);
  b.collider.setFriction(0);
  for (int i = 0; i < 300; ++i) {
    steps(1);
    const Vec2 p = b.body.position();
    ASSERT_LT(std::abs(p.x), 3.f) << "step " << i;
    ASSERT_LT(std::abs(p.y), 5.f) << "step " << i;
  }
  EXPECT_GT(b.log.count("begin"), 5);
}

TEST_F(Bodies, ComponentsReadFromContent) {
  Quiet quiet;
  engine::ReadContext ctx("content/scenes/test.scene.json", nullptr);
  auto doc = engine::Json::parse(R"({"objects": [
    {"id": 1, "name": "Ground", "components": [
      {"type": "EdgeCollider2D", "points": [[-5, -1], [5, -1]], "friction": 0.1}]},
    {"id": 2, "name": "Ball", "transform": {"position": [0, 2, 0]}, "components": [
      {"type": "CircleCollider2D", "radius": 0.25, "offset": [0, 0.1]},
      {"type": "RigidBody2D", "linearDrag": 1.5, "mass": 2, "velocity": [1, 0]}]},
    {"id": 3, "name": "Door", "components": [
      {"type": "RigidBody2D"},
      {"type": "HingeJoint2D", "connectedBody": {"object": 2}, "useMotor": true,
       "motor": {"motorSpeed": 45, "maxMotorTorque": 50}, "useLimits": true,
       "limits": {"min": 10, "max": -10}}]},
    {"id": 4, "name": "Broken", "components": [
      {"type": "CircleCollider2D", "radius": "big"}]}
  ]})");
  engine::readSceneObjects(scene, doc, ctx);
  auto* ballObject = scene.findObject("Ball");
  ASSERT_NE(ballObject, nullptr);
  auto* rb = ballObject->getComponent<RigidBody2D>();
  auto* circle = ballObject->getComponent<test::CircleCollider2D>();
  // The collider came before its body in the file and still rides on it.
  EXPECT_EQ(circle->attachedRigidbody(), rb);
  EXPECT_FLOAT_EQ(circle->radius(), 0.25f);
  EXPECT_FLOAT_EQ(rb->linearDrag(), 1.5f);
  EXPECT_FLOAT_EQ(rb->mass(), 2.f);
  EXPECT_FLOAT_EQ(rb->velocity().x, 1.f);
  auto* hinge = scene.findObject("Door")->getComponent<HingeJoint2D>();
  EXPECT_TRUE(hinge->isConnected());
  EXPECT_EQ(hinge->connectedBody(), rb);
  EXPECT_FLOAT_EQ(hinge->motor().motorSpeed, 45.f);
  EXPECT_FALSE(hinge->useLimits());  // min above max: reported and not used
  EXPECT_TRUE(quiet.log.contains("HingeJoint2D on \"Door\": limits.min must not exceed"));
  EXPECT_TRUE(quiet.log.contains(
      "content/scenes/test.scene.json: objects[3].components[0].radius: expected a number"));
  EXPECT_TRUE(scene.findObject("Broken")->getComponent<test::CircleCollider2D>()->isInWorld());
}

}  // namespace
