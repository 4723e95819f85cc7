// World poses are kept between questions: every change up the chain (a local value, a parent,
// a destroyed parent) must show in the next answer, and a change elsewhere must not disturb it.

#include <gtest/gtest.h>

#include "engine/core/application.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"

namespace {

using engine::Quat;
using engine::SceneObject;
using engine::Transform;
using engine::Vec3;

void expectSamePoint(Vec3 actual, Vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// room > enemies > grunt > model, a second grunt beside the first, and an object elsewhere.
struct Chain {
  engine::Application app;
  engine::Scene& scene = app.scenes().createScene("poses");
  SceneObject& room = scene.createObject("room");
  SceneObject& enemies = scene.createObject("enemies", &room.transform());
  SceneObject& grunt = scene.createObject("grunt", &enemies.transform());
  SceneObject& model = scene.createObject("model", &grunt.transform());
  SceneObject& other = scene.createObject("other", &enemies.transform());
  SceneObject& elsewhere = scene.createObject("elsewhere");
  Transform& m = model.transform();

  Chain() {
    room.transform().setLocalPosition({0, 10, 0});
    grunt.transform().setLocalPosition({1, 0, 0});
    model.transform().setLocalPosition({0, 1, 0});
    other.transform().setLocalPosition({5, 0, 0});
    expectSamePoint(m.position(), {1, 11, 0});  // kept from here on
  }
};

TEST(WorldPose, EveryChangeUpTheChainShowsInTheNextAnswer) {
  struct Case {
    const char* what;
    void (*change)(Chain&);
    Vec3 position;
  };
  const Case cases[] = {
      {"the room moves",
       [](Chain& c) {
         c.room.transform().setLocalPosition({0, 20, 0});
       },
       {1, 21, 0}},
      {"the enemies turn",
       [](Chain& c) {
         c.enemies.transform().setLocalRotation(Quat::euler({0, 0, 90}));
       },
       {-1, 11, 0}},
      {"the enemies scale",
       [](Chain& c) {
         c.enemies.transform().setLocalScale({2, 2, 2});
       },
       {2, 12, 0}},
      {"the grunt is placed in the world",
       [](Chain& c) {
         c.grunt.transform().setPosition({3, 3, 0});
       },
       {3, 4, 0}},
      {"the grunt moves under the other one",
       [](Chain& c) { c.grunt.transform().setParent(&c.other.transform(), false); },
       {6, 11, 0}},
      {"the model leaves the room", [](Chain& c) { c.m.setParent(nullptr, false); }, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    Chain chain;
    expectSamePoint(chain.other.transform().position(), {5, 10, 0});
    c.change(chain);
    SCOPED_TRACE(c.what);
    expectSamePoint(chain.m.position(), c.position);
    // Asked again, and after a change elsewhere, the answer holds.
    expectSamePoint(chain.m.position(), c.position);
    chain.elsewhere.transform().setLocalPosition({-5, 0, 0});
    expectSamePoint(chain.m.position(), c.position);
  }
}

TEST(WorldPose, ABranchChangedBetweenTwoReadsOfTheOtherBranchIsSeen) {
  Chain c;
  expectSamePoint(c.other.transform().position(), {5, 10, 0});
  c.grunt.transform().setLocalPosition({2, 0, 0});              // a change below enemies only
  expectSamePoint(c.other.transform().position(), {5, 10, 0});  // the sibling keeps its answer
  c.enemies.transform().setLocalPosition({0, -1, 0});           // then one above both
  expectSamePoint(c.other.transform().position(), {5, 9, 0});
  expectSamePoint(c.m.position(), {2, 10, 0});
  EXPECT_TRUE(c.m.rotation() == Quat::identity());
  expectSamePoint(c.m.lossyScale(), {1, 1, 1});
}

TEST(WorldPose, AChildLeftByADestroyedParentReadsItsOwnPose) {
  Chain c;
  // The model survives as a root when its parent goes: it moves out first, keeping its place.
  c.m.setParent(nullptr);
  c.app.destroyImmediate(c.grunt);
  expectSamePoint(c.m.position(), {1, 11, 0});
  SceneObject& fresh = c.scene.createObject("fresh", &c.enemies.transform());
  expectSamePoint(fresh.transform().position(), {0, 10, 0});
  expectSamePoint(fresh.transform().lossyScale(), {1, 1, 1});
}

}  // namespace
