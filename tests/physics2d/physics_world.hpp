// A small world for the physics tests: balls, walls and a component that writes down every
// contact message it gets.
#pragma once

#include <box2d/b2_world.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/application.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics2d/circle_collider2d.hpp"
#include "engine/physics2d/contact2d.hpp"
#include "engine/physics2d/edge_collider2d.hpp"
#include "engine/physics2d/physics2d.hpp"
#include "engine/physics2d/rigid_body2d.hpp"

namespace test {

using engine::Vec2;
using engine::physics2d::CircleCollider2D;
using engine::physics2d::Collider2D;
using engine::physics2d::Contact2D;
using engine::physics2d::EdgeCollider2D;
using engine::physics2d::Physics2D;
using engine::physics2d::RigidBody2D;

/// One message as a component saw it.
struct Seen {
  std::string kind;   // "begin", "end", "trigger begin", "trigger end"
  std::string other;  // the other object's name
  Contact2D contact;  // empty for triggers
  bool worldLocked = false;
  std::uint64_t step = 0;  // physics steps run when it arrived
};

class ContactLog : public engine::Component {
 public:
  std::vector<Seen> seen;
  /// Runs inside the callback, after the message is written down.
  std::function<void(const Contact2D&)> onBegin;
  std::function<void(const Contact2D&)> onEnd;

  void onContactBegin(const Contact2D& c) override {
    note("begin", c.otherObject(), c);
    if (onBegin) onBegin(c);
  }
  void onContactEnd(const Contact2D& c) override {
    note("end", c.otherObject(), c);
    if (onEnd) onEnd(c);
  }
  void onTriggerBegin(Collider2D& other) override {
    note("trigger begin", &other.sceneObject(), {});
  }
  void onTriggerEnd(Collider2D& other) override { note("trigger end", &other.sceneObject(), {}); }

  std::vector<std::string> kinds() const {
    std::vector<std::string> out;
    for (const Seen& s : seen) out.push_back(s.kind + " " + s.other);
    return out;
  }
  int count(const std::string& kind) const {
    int n = 0;
    for (const Seen& s : seen) n += s.kind == kind;
    return n;
  }

 private:
  void note(const char* kind, engine::SceneObject* other, const Contact2D& c) {
    Physics2D* physics = app().findSubsystem<Physics2D>();
    seen.push_back({kind, other ? other->name() : "<gone>", c,
                    physics && physics->world().IsLocked(), app().time().physicsStepCount()});
  }
};

/// Remembers the body's state at every physics tick, as the game's fighters do, so that a
/// contact callback can put the body back where it was before the step.
class Rewinder : public engine::Component {
 public:
  Vec2 lastPos, lastVel;
  void onPhysicsTick() override {
    auto* rb = getComponent<RigidBody2D>();
    lastPos = rb->position();
    lastVel = rb->velocity();
  }
  void rewind() {
    auto* rb = getComponent<RigidBody2D>();
    transform().setPosition({lastPos.x, lastPos.y, 0});
    rb->setVelocity(lastVel);
  }
};

class PhysicsWorld : public ::testing::Test {
 protected:
  static constexpr double kStep = engine::Time::kDefaultFixedDeltaTime;

  engine::Application app;
  engine::Scene& scene = app.scenes().createScene("physics");
  Physics2D& physics = app.subsystem<Physics2D>();

  struct Ball {
    engine::SceneObject& object;
    RigidBody2D& body;
    CircleCollider2D& collider;
    ContactLog& log;
  };

  Ball ball(std::string name, Vec2 position, Vec2 velocity = {}, float radius = 0.5f) {
    engine::SceneObject& o = scene.createObject(std::move(name));
    o.transform().setPosition({position.x, position.y, 0});
    auto& rb = o.addComponent<RigidBody2D>();
    rb.setVelocity(velocity);
    auto& c = o.addComponent<CircleCollider2D>();
    c.setRadius(radius);
    auto& log = o.addComponent<ContactLog>();
    return {o, rb, c, log};
  }

  EdgeCollider2D& wall(std::string name, std::vector<Vec2> points) {
    engine::SceneObject& o = scene.createObject(std::move(name));
    o.addComponent<ContactLog>();
    auto& edge = o.addComponent<EdgeCollider2D>();
    edge.setPoints(std::move(points));
    return edge;
  }

  /// Runs physics steps (one frame each).
  void steps(int n) {
    for (int i = 0; i < n; ++i) app.step(app.time().fixedDeltaTime());
  }
  /// Steps until `done` or `limit` steps; returns the steps taken.
  int stepUntil(const std::function<bool()>& done, int limit = 500) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return i;
      steps(1);
    }
    return limit;
  }
};

}  // namespace test
