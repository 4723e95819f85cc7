// Debris bodies: falling, bouncing, settling, impulses, the kinematic switch, 3D messages, rays.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics3d/box_collider3d.hpp"
#include "engine/physics3d/contact3d.hpp"
#include "engine/physics3d/physics3d.hpp"
#include "engine/physics3d/rigid_body3d.hpp"
#include "engine/physics3d/sphere_collider3d.hpp"

namespace {

using engine::Vec3;
using namespace engine::physics3d;
using Lines = std::vector<std::string>;

class Log3D : public engine::Component {
 public:
  Lines seen;
  std::vector<Contact3D> contacts;
  void onContactBegin3D(const Contact3D& c) override { note("begin", c); }
  void onContactEnd3D(const Contact3D& c) override { note("end", c); }
  void onTriggerBegin3D(Collider3D& other) override {
    seen.push_back("trigger begin " + other.sceneObject().name());
  }
  void onTriggerEnd3D(Collider3D& other) override {
    seen.push_back("trigger end " + other.sceneObject().name());
  }

 private:
  void note(const char* kind, const Contact3D& c) {
    seen.push_back(std::string(kind) + " " +
                   (c.otherObject() ? c.otherObject()->name() : "<gone>"));
    contacts.push_back(c);
  }
};

class Debris : public ::testing::Test {
 protected:
  engine::Application app;
  engine::Scene& scene = app.scenes().createScene("debris");
  Physics3D& physics = app.subsystem<Physics3D>();

  struct Piece {
    engine::SceneObject& object;
    RigidBody3D& body;
    Log3D& log;
  };
  /// A box of `size` with a body; the floor is z = 0 and up is -z.
  Piece box(std::string name, Vec3 position, Vec3 size = {0.4f, 0.4f, 0.4f}) {
    engine::SceneObject& o = scene.createObject(std::move(name));
    o.transform().setPosition(position);
    o.addComponent<BoxCollider3D>().size = size;
    auto& rb = o.addComponent<RigidBody3D>();
    return {o, rb, o.addComponent<Log3D>()};
  }
  void steps(int n) {
    for (int i = 0; i < n; ++i) app.step(app.time().fixedDeltaTime());
  }
};

TEST_F(Debris, APieceFallsBouncesAndSettlesOnTheFloor) {
  Piece p = box("Plate", {0, 0, -2});
  p.body.angularDrag = 0;
  // Free fall for 0.3 s: z = -2 + g t² / 2 (the floor is still below).
  steps(15);
  EXPECT_NEAR(p.body.velocity().z, 9.81f * 0.3f, 0.01f);
  EXPECT_NEAR(p.object.transform().position().z, -2 + 0.5f * 9.81f * 0.09f, 0.05f);
  // It meets the floor and comes back up with a fraction of its speed.
  float deepest = -10, rebound = 0;  // z grows downwards
  for (int i = 0; i < 40; ++i) {
    const float before = p.body.velocity().z;
    steps(1);
    if (before > 0 && p.body.velocity().z < 0) rebound = -p.body.velocity().z / before;
    deepest = std::max(deepest, p.object.transform().position().z);
  }
  EXPECT_NEAR(rebound, 0.3f, 0.1f);
  EXPECT_LE(deepest, -0.2f + 1e-3f);  // never sinks into the floor
  steps(200);
  EXPECT_NEAR(p.object.transform().position().z, -0.2f, 0.01f);  // resting on a face
  EXPECT_TRUE(p.body.isSleeping());
}

TEST_F(Debris, ImpulsesAndTorqueImpulsesChangeTheMotionAtOnce) {
  Piece p = box("Plate", {0, 0, -5});
  p.body.useGravity = false;
  p.body.setMass(2);
  p.body.addImpulse({4, 0, 0});
  EXPECT_FLOAT_EQ(p.body.velocity().x, 2.f);
  // A cube of side 0.4 and mass 2: I = 2 / 12 * (0.16 + 0.16) about each axis.
  p.body.addTorqueImpulse({0, 0, 0.01f});
  EXPECT_NEAR(p.body.angularVelocity().z, 0.01f / (2.f / 12 * 0.32f), 1e-4f);
  p.body.addTorqueImpulse({0, 0, 100});  // a violent spin is capped
  steps(1);
  EXPECT_NEAR(p.body.angularVelocity().length(), p.body.maxAngularVelocity, 1e-3f);
  EXPECT_NEAR(p.object.transform().position().x, 2 * 0.02f, 1e-5f);
}

TEST_F(Debris, AKinematicPieceRidesItsParentUntilLetGo) {
  engine::SceneObject& fighter = scene.createObject("Fighter");
  Piece armour = box("Armour", {0.5f, 0, -1});
  armour.object.transform().setParent(&fighter.transform());
  armour.body.setIsKinematic(true);
  for (int i = 0; i < 10; ++i) {
    fighter.transform().setPosition({0.1f * (i + 1), 0, 0});
    steps(1);
  }
  // No gravity and no drift: it went where its parent took it.
  EXPECT_NEAR(armour.object.transform().position().x, 1.5f, 1e-5f);
  EXPECT_NEAR(armour.object.transform().position().z, -1.f, 1e-5f);
  EXPECT_NEAR(armour.body.velocity().x, 0.1f / 0.02f, 1e-3f);
  armour.body.addImpulse({0, 0, -5});  // kinematic: nothing
  // Knocked off: detached, dynamic, kicked.
  armour.object.transform().setParent(nullptr);
  armour.body.setIsKinematic(false);
  armour.body.setVelocity({});
  armour.body.addImpulse({0, 0, -2});
  steps(5);
  EXPECT_LT(armour.object.transform().position().z, -1.f);  // flew up first
  steps(100);
  EXPECT_NEAR(armour.object.transform().position().z, -0.2f, 0.02f);
  EXPECT_NEAR(armour.object.transform().position().x, 1.5f, 1e-3f);
}

TEST_F(Debris, OverlappingVolumesReportContactsAndTriggers) {
  Piece a = box("A", {0, 0, -0.2f});
  Piece b = box("B", {2, 0, -0.2f});
  a.body.useGravity = b.body.useGravity = false;
  engine::SceneObject& zone = scene.createObject("Zone");
  zone.transform().setPosition({4, 0, -0.2f});
  auto& sphere = zone.addComponent<SphereCollider3D>();
  sphere.radius = 0.5f;
  sphere.isTrigger = true;
  auto& zoneLog = zone.addComponent<Log3D>();
  b.body.setVelocity({-5, 0, 0});
  steps(17);  // b reaches a
  ASSERT_EQ(a.log.seen, (Lines{"begin B"}));
  EXPECT_EQ(b.log.seen, (Lines{"begin A"}));
  // Seen from a, the other came in from +x: the normal points back at a.
  EXPECT_NEAR(a.log.contacts[0].normal.x, -1.f, 1e-3f);
  EXPECT_NEAR(a.log.contacts[0].relativeVelocity.x, 5.f, 1e-3f);
  // No push between volumes: b runs on through, the contact ends, and it enters the trigger.
  b.body.setVelocity({5, 0, 0});
  steps(32);
  EXPECT_EQ(a.log.seen, (Lines{"begin B", "end B"}));
  EXPECT_EQ(zoneLog.seen, (Lines{"trigger begin B"}));
  // Switched off inside the zone: the trigger ends.
  b.body.setVelocity({});
  b.object.transform().setPosition({4, 0, -0.2f});
  steps(1);
  b.object.getComponent<BoxCollider3D>()->setEnabled(false);
  steps(1);
  EXPECT_EQ(zoneLog.seen, (Lines{"trigger begin B", "trigger end B"}));
}

TEST_F(Debris, RaysFindTheNearestVolume) {
  Piece near = box("Near", {0, 0, -1});
  Piece far = box("Far", {0, 0, -0.2f});
  near.body.setIsKinematic(true);
  far.body.setIsKinematic(true);
  engine::Ray down({0, 0, -10}, {0, 0, 1});
  auto hit = physics.raycast(down);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(&hit->collider->sceneObject(), &near.object);
  EXPECT_NEAR(hit->distance, 10 - 1 - 0.2f, 1e-4f);
  EXPECT_FALSE(physics.raycast(engine::Ray({3, 0, -10}, {0, 0, 1})).has_value());
  EXPECT_FALSE(physics.raycast(down, 5).has_value());  // out of reach
  // A turned box is hit on its turned faces.
  near.object.transform().setEulerAngles({0, 0, 45});
  auto side = physics.raycast(engine::Ray({-5, 0, -1}, {1, 0, 0}));
  ASSERT_TRUE(side.has_value());
  EXPECT_NEAR(side->point.x, -0.2f * std::sqrt(2.f), 1e-4f);
}

TEST_F(Debris, ABadMassIsReportedAndReplaced) {
  engine::LogCapture log;
  engine::Log::setEcho(false);
  engine::SceneObject& o = scene.createObject("Bad");
  o.setActive(false);
  auto& rb = o.addComponent<RigidBody3D>();
  rb.setMass(-1);
  o.setActive(true);
  engine::Log::setEcho(true);
  EXPECT_FLOAT_EQ(rb.mass(), 1.f);
  EXPECT_TRUE(log.contains("RigidBody3D on \"Bad\": mass must be above 0"));
}

}  // namespace
