/*
 * Checks that collision and trigger events are passed on only for objects whose layer is in the
 * component's mask. Flythrough builds the whole scene in its constructor, and run moves it on by
 * fixed physics steps. The four listeners all go through note, which adds a line to seen. The test
 * compares seen as an ordered list, so a wrong order fails just as a missing or extra event does.
 */
#include "game/bindings/expose_collision_events.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/application.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics3d/box_collider3d.hpp"
#include "engine/physics3d/physics3d.hpp"
#include "engine/physics3d/rigid_body3d.hpp"
#include "engine/physics3d/sphere_collider3d.hpp"

using common::variables::ExposeCollisionEvents;
using common::variables::ExposeTriggerEvents;
using engine::Vec3;
using Lines = std::vector<std::string>;

namespace {

// A box flies through a solid box and on into a trigger sphere; both report to authored events
// filtered by the flier's layer.
struct Flythrough {
  engine::Application app;
  engine::Scene& scene = app.scenes().createScene("flythrough");
  Lines seen;

  // The listeners capture this, so the object must stay where it was built and not be copied or
  // moved.
  explicit Flythrough(std::uint32_t mask) {
    app.subsystem<engine::physics3d::Physics3D>();
    auto& wall = scene.createObject("Wall");
    wall.transform().setPosition({0, 0, -0.2f});
    wall.addComponent<engine::physics3d::BoxCollider3D>().size = {0.4f, 0.4f, 0.4f};
    auto& collisions = wall.addComponent<ExposeCollisionEvents>();
    collisions._layerMask = mask;
    collisions._onCollisionEnter.addListener([this](engine::SceneObject* o) { note("enter", o); });
    collisions._onCollisionExit.addListener([this](engine::SceneObject* o) { note("exit", o); });

    auto& zone = scene.createObject("Zone");
    zone.transform().setPosition({3, 0, -0.2f});
    auto& sphere = zone.addComponent<engine::physics3d::SphereCollider3D>();
    sphere.radius = 0.5f;
    sphere.isTrigger = true;
    auto& triggers = zone.addComponent<ExposeTriggerEvents>();
    triggers._layerMask = mask;
    triggers._onTriggerEnter.addListener([this](engine::SceneObject* o) { note("in", o); });
    triggers._onTriggerExit.addListener([this](engine::SceneObject* o) { note("out", o); });

    auto& flier = scene.createObject("Flier");
    flier.setLayer(9);
    flier.transform().setPosition({-2, 0, -0.2f});
    flier.addComponent<engine::physics3d::BoxCollider3D>().size = {0.4f, 0.4f, 0.4f};
    auto& body = flier.addComponent<engine::physics3d::RigidBody3D>();
    body.useGravity = false;
    // Edges meet the wall when the flier's centre is at -0.4, after 1.6 units or 0.32 s, and part
    // at 0.4. The zone is entered near x = 2.3 and left near 3.7, after about 1.14 s.
    body.setVelocity({5, 0, 0});
  }

  void note(const char* what, engine::SceneObject* other) {
    seen.push_back(std::string(what) + " " + (other ? other->name() : "<none>"));
  }
  void run(int steps) {
    for (int i = 0; i < steps; ++i) app.step(app.time().fixedDeltaTime());
  }
};

}  // namespace

TEST(ExposePhysicsEvents, PassOnlyTheLayersOfTheirMask) {
  struct Case {
    std::uint32_t mask;
    Lines expected;
  };
  // The flier is on layer 9, so bit 9 alone decides. The third mask has every other bit set and
  // must still let nothing through.
  const Case cases[] = {
      {0xffffffffu, {"enter Flier", "exit Flier", "in Flier", "out Flier"}},
      {1u << 9, {"enter Flier", "exit Flier", "in Flier", "out Flier"}},
      {~(1u << 9), {}},
      {0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    Flythrough world(c.mask);
    world.run(100);  // 2 s at 5 units/s: through the wall, through the zone and out
    EXPECT_EQ(world.seen, c.expected);
  }
}
