// Contact messages: when they arrive, what they carry, and what callbacks may do with them.

#include <gtest/gtest.h>

#include "engine/core/layers.hpp"
#include "physics2d/physics_world.hpp"

namespace {

using engine::Vec2;
using test::Seen;
using Lines = std::vector<std::string>;

class Contacts : public test::PhysicsWorld {};

TEST_F(Contacts, BeginComesAfterTheStepWithTheVelocityFromBeforeTheSolver) {
  Ball a = ball("A", {-1, 0}, {5, 0});
  Ball b = ball("B", {0.2f, 0});
  stepUntil([&] { return !a.log.seen.empty(); });
  ASSERT_EQ(a.log.kinds(), (Lines{"begin B"}));
  ASSERT_EQ(b.log.kinds(), (Lines{"begin A"}));
  const Seen& seenA = a.log.seen[0];
  const Seen& seenB = b.log.seen[0];
  // Delivered outside Box2D's step, where the world may be changed.
  EXPECT_FALSE(seenA.worldLocked);
  // The solver has already answered (A slowed, B moves) ...
  EXPECT_LT(a.body.velocity().x, 4.f);
  EXPECT_GT(b.body.velocity().x, 0.5f);
  // ... but the message tells the approach speed from before it.
  EXPECT_NEAR(seenA.contact.relativeVelocity.x, 5.f, 1e-4f);
  EXPECT_NEAR(seenA.contact.relativeVelocity.y, 0.f, 1e-4f);
  EXPECT_NEAR(seenB.contact.relativeVelocity.x, -5.f, 1e-4f);
  // Each side sees its own collider, and a normal pointing from the other towards itself.
  EXPECT_EQ(seenA.contact.collider.get(), &a.collider);
  EXPECT_EQ(seenA.contact.otherCollider.get(), &b.collider);
  EXPECT_EQ(seenA.contact.otherRigidbody.get(), &b.body);
  ASSERT_EQ(seenA.contact.contactCount, 1);
  EXPECT_NEAR(seenA.contact.getContact(0).normal.x, -1.f, 1e-4f);
  EXPECT_NEAR(seenB.contact.getContact(0).normal.x, 1.f, 1e-4f);
  // The point lies between the two circles, on the line through their centres.
  const Vec2 p = seenA.contact.getContact(0).point;
  EXPECT_GT(p.x, a.body.position().x - 0.6f);
  EXPECT_LT(p.x, b.body.position().x);
  EXPECT_NEAR(p.y, 0.f, 1e-4f);

  // They part: one end each, after a step as well.
  stepUntil([&] { return a.log.seen.size() > 1; });
  EXPECT_EQ(a.log.kinds(), (Lines{"begin B", "end B"}));
  EXPECT_EQ(b.log.kinds(), (Lines{"begin A", "end A"}));
  EXPECT_FALSE(a.log.seen[1].worldLocked);
  EXPECT_EQ(a.log.seen[1].contact.contactCount, 0);
}

// The slash: the player's contact callback puts both bodies back to their last physics state
// and takes the enemy out of the way, so that the dash runs on as if nothing had been hit.
struct SlashCase {
  const char* name;
  bool rewind;
  bool ignorePairInsteadOfDisabling;
};

class Slash : public test::PhysicsWorld, public ::testing::WithParamInterface<SlashCase> {};

TEST_P(Slash, RewindingFromTheBeginCallbackLetsTheFastBodyPassThrough) {
  const SlashCase& c = GetParam();
  Ball player = ball("Player", {-3, 0}, {20, 0}, 0.4f);
  Ball enemy = ball("Enemy", {0, 0}, {}, 0.4f);
  auto& playerRewind = player.object.addComponent<test::Rewinder>();
  auto& enemyRewind = enemy.object.addComponent<test::Rewinder>();
  int slashes = 0;
  player.log.onBegin = [&](const test::Contact2D& contact) {
    ++slashes;
    if (c.ignorePairInsteadOfDisabling)
      physics.ignoreCollision(*contact.collider, *contact.otherCollider);
    else
      contact.otherCollider->setEnabled(false);
    if (c.rewind) {
      enemyRewind.rewind();
      playerRewind.rewind();
    }
  };
  steps(30);
  EXPECT_EQ(slashes, 1);
  const Vec2 v = player.body.velocity();
  if (c.rewind) {
    // Straight on, at full speed, well beyond the enemy; the enemy was not shoved.
    EXPECT_FLOAT_EQ(v.x, 20.f);
    EXPECT_FLOAT_EQ(v.y, 0.f);
    EXPECT_GT(player.body.position().x, 5.f);
    EXPECT_FLOAT_EQ(player.body.position().y, 0.f);
    EXPECT_FLOAT_EQ(enemy.body.velocity().x, 0.f);
    EXPECT_FLOAT_EQ(enemy.body.position().x, 0.f);
  } else {
    // Without the rewind the hit has already cost the player its speed.
    EXPECT_LT(v.x, 15.f);
    EXPECT_GT(enemy.body.velocity().x, 5.f);
  }
  // The transform follows the body.
  EXPECT_FLOAT_EQ(player.object.transform().position().x, player.body.position().x);
}

INSTANTIATE_TEST_SUITE_P(Contacts, Slash,
                         ::testing::Values(SlashCase{"DisableCollider", true, false},
                                           SlashCase{"IgnorePair", true, true},
                                           SlashCase{"NoRewind", false, false}),
                         [](const ::testing::TestParamInfo<SlashCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(Contacts, IgnoringAPairMidContactEndsItAtOnceAndStopsThePush) {
  Ball a = ball("A", {-0.9f, 0}, {1, 0});
  Ball b = ball("B", {0.2f, 0});
  b.body.setMass(1000);  // a heavy wall of a ball: A would stop against it
  stepUntil([&] { return !a.log.seen.empty(); });
  ASSERT_EQ(a.log.kinds(), (Lines{"begin B"}));
  physics.ignoreCollision(a.collider, b.collider);
  EXPECT_TRUE(physics.getIgnoreCollision(b.collider, a.collider));
  a.body.setVelocity({1, 0});
  steps(1);
  // The end came with the very next delivery, and from now on nothing pushes back.
  EXPECT_EQ(a.log.kinds(), (Lines{"begin B", "end B"}));
  EXPECT_EQ(b.log.kinds(), (Lines{"begin A", "end A"}));
  steps(150);
  EXPECT_FLOAT_EQ(a.body.velocity().x, 1.f);
  EXPECT_GT(a.body.position().x, b.body.position().x + 1.f);
  EXPECT_EQ(a.log.seen.size(), 2u);
  // Allowed again, they collide again when they next meet.
  physics.ignoreCollision(a.collider, b.collider, false);
  a.body.setVelocity({-2, 0});
  stepUntil([&] { return a.log.seen.size() > 2; });
  EXPECT_EQ(a.log.kinds().back(), "begin B");
}

TEST_F(Contacts, ALayerChangeRefiltersTheObjectsContacts) {
  engine::Layers::define(8, "Spawning");
  physics.ignoreLayerCollision(8, 0);
  Ball spawned = ball("Spawned", {0, 0});
  spawned.object.setLayer(8);
  Ball other = ball("Other", {0.6f, 0});  // overlapping
  steps(3);
  EXPECT_TRUE(spawned.log.seen.empty());
  EXPECT_FLOAT_EQ(spawned.body.position().x, 0.f);  // no push through the layers

  spawned.object.setLayer(0);
  steps(2);
  EXPECT_EQ(spawned.log.kinds(), (Lines{"begin Other"}));
  EXPECT_EQ(other.log.kinds(), (Lines{"begin Spawned"}));

  spawned.body.setVelocity({});
  other.body.setVelocity({});
  spawned.object.setLayer(8);
  steps(1);
  EXPECT_EQ(spawned.log.kinds(), (Lines{"begin Other", "end Other"}));
  // The same layer matrix holds when the file changes it: back to colliding.
  physics.ignoreLayerCollision(8, 0, false);
  EXPECT_FALSE(physics.getIgnoreLayerCollision(0, 8));
}

TEST_F(Contacts, TriggersReportTheOtherColliderAndPushNothing) {
  Ball zone = ball("Zone", {0, 0}, {}, 1.f);
  zone.body.setBodyType(engine::physics2d::BodyType2D::Kinematic);
  zone.collider.setIsTrigger(true);
  Ball runner = ball("Runner", {-3, 0}, {4, 0}, 0.3f);
  steps(120);
  EXPECT_EQ(zone.log.kinds(), (Lines{"trigger begin Runner", "trigger end Runner"}));
  EXPECT_EQ(runner.log.kinds(), (Lines{"trigger begin Zone", "trigger end Zone"}));
  EXPECT_FLOAT_EQ(runner.body.velocity().x, 4.f);
}

TEST_F(Contacts, AColliderSwitchedOffEndsItsContactsAndOnAgainBeginsThem) {
  Ball a = ball("A", {0, 0});
  Ball b = ball("B", {0.9f, 0});
  b.body.setBodyType(engine::physics2d::BodyType2D::Static);
  steps(2);
  ASSERT_EQ(a.log.kinds(), (Lines{"begin B"}));
  a.collider.setEnabled(false);
  EXPECT_FALSE(a.collider.isInWorld());
  steps(1);
  EXPECT_EQ(a.log.kinds(), (Lines{"begin B", "end B"}));
  a.body.setPosition({0, 0});
  a.body.setVelocity({});
  a.collider.setEnabled(true);
  steps(2);
  EXPECT_EQ(a.log.kinds(), (Lines{"begin B", "end B", "begin B"}));
}

TEST_F(Contacts, CallbacksMayDestroyOrSpawnBodies) {
  // A's callback destroys B at once and spawns a new ball: nothing is left dangling, B's own
  // components never hear of the contact, and the newcomer simulates from the next step.
  Ball a = ball("A", {-1, 0}, {5, 0});
  Ball b = ball("B", {0.2f, 0});
  Ball c = ball("C", {3, 0});  // C will be destroyed at the end of the frame, mid-contact
  c.body.setVelocity({-5, 0});
  engine::SceneObject* spawned = nullptr;
  a.log.onBegin = [&](const test::Contact2D& contact) {
    if (contact.otherObject() == &b.object) {
      app.destroyImmediate(b.object);
      EXPECT_EQ(contact.otherCollider.get(), nullptr);  // the refs read null now
      spawned = &ball("Spawned", {-1, 3}, {0, -1}).object;
    } else if (contact.otherObject() && contact.otherObject()->name() == "C") {
      app.destroy(*contact.otherObject());
    }
  };
  steps(60);
  ASSERT_NE(spawned, nullptr);
  EXPECT_LT(spawned->transform().position().y, 3.f);  // it moved: it is in the world
  EXPECT_EQ(scene.findObject("B"), nullptr);
  EXPECT_EQ(scene.findObject("C"), nullptr);
  EXPECT_EQ(physics.pendingMessages(), 0u);
}

TEST_F(Contacts, AMessageForAColliderDestroyedBeforeItsTurnIsDropped) {
  // Two contacts begin in the same step; the first callback destroys the third ball, whose
  // message is next in line.
  Ball centre = ball("Centre", {0, 0});
  Ball left = ball("Left", {-1.05f, 0}, {3, 0});
  Ball right = ball("Right", {1.05f, 0}, {-3, 0});
  int begins = 0;
  centre.log.onBegin = [&](const test::Contact2D& contact) {
    if (++begins == 1) {
      engine::SceneObject& first = *contact.otherObject();
      app.destroyImmediate(&first == &left.object ? right.object : left.object);
    }
  };
  steps(5);
  EXPECT_EQ(begins, 1);
  EXPECT_EQ(centre.log.count("begin"), 1);
}

TEST_F(Contacts, APolylineWallGivesOneBeginAndOneEndHoweverManySegmentsItSlidesOver) {
  auto& edge = wall("Wall", {{-4, 0}, {-2, 0}, {0, 0}, {2, 0}, {4, 0}});
  physics.setGravity({0, -10});
  Ball rolling = ball("Ball", {-3.5f, 0.5f}, {4, 0});
  rolling.collider.setFriction(0);
  steps(150);  // off the far end and falling
  EXPECT_EQ(rolling.log.kinds(), (Lines{"begin Wall", "end Wall"}));
  EXPECT_EQ(edge.getComponent<test::ContactLog>()->kinds(), (Lines{"begin Ball", "end Ball"}));
  EXPECT_LT(rolling.body.position().y, -1.f);
}

TEST_F(Contacts, ComponentsOfTheBodysObjectHearOfAChildsCollider) {
  Ball parent = ball("Parent", {0, 0}, {3, 0});
  parent.collider.setEnabled(false);
  engine::SceneObject& child = scene.createObject("Blade", &parent.object.transform());
  auto& childLog = child.addComponent<test::ContactLog>();
  auto& blade = child.addComponent<test::CircleCollider2D>();
  blade.setRadius(0.3f);
  EXPECT_EQ(blade.attachedRigidbody(), &parent.body);
  Ball target = ball("Target", {2, 0});
  stepUntil([&] { return !target.log.seen.empty(); });
  EXPECT_EQ(childLog.kinds(), (Lines{"begin Target"}));
  EXPECT_EQ(parent.log.kinds(), (Lines{"begin Target"}));
  EXPECT_EQ(target.log.kinds(), (Lines{"begin Blade"}));
  // The child's collider moves with the parent's body.
  EXPECT_GT(child.transform().position().x, 0.5f);
}

}  // namespace
