// The level props: what a body feels from a bumper, how moving blocks and spinning bars travel,
// a door that swings shut, the screen frame, proximity triggers, followers and billboards.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/quaternion.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics2d/edge_collider2d.hpp"
#include "engine/physics2d/hinge_joint2d.hpp"
#include "engine/render/camera.hpp"
#include "game/gameplay/look_at_camera.hpp"
#include "game/gameplay/moving_object.hpp"
#include "game/gameplay/proximity_trigger.hpp"
#include "game/gameplay/screen_edge_colliders.hpp"
#include "game/variables/camera_variable.hpp"
#include "game/variables/float_variable.hpp"
#include "game/variables/transform_variable.hpp"
#include "support/level.hpp"
#include "tests/gameplay/player_fixture.hpp"

namespace {

using engine::Vec2;
using engine::Vec3;
using engine::physics2d::RigidBody2D;
using test::Json;

// One physics step per frame, so that tweens on the physics clock and frames line up.
constexpr double kStep = 0.02;

// A scene read from `objects` the way a level file is; nothing has started until `step`.
struct PropWorld {
  // Declared first because `scene` below is made from it: members are built in the order they are
  // declared, and torn down in reverse.
  engine::Application app{test::headlessConfig()};
  engine::Scene& scene = app.scenes().createScene("props-test");
  engine::LogCapture log;
  std::size_t loadErrors = 0;

  // Screen and log echo are static state shared by the whole test process, so they are set before
  // the level is read and put back in the destructor; otherwise one test's settings would reach
  // the next. The result of `readLevel` is kept rather than asserted, leaving it to the tests that
  // care to compare it with 0.
  explicit PropWorld(const Json& objects) {
    engine::Screen::reset();
    engine::Log::setEcho(false);
    loadErrors = testsupport::readLevel(scene, objects);
  }
  ~PropWorld() {
    engine::Log::setEcho(true);
    engine::Screen::reset();
  }

  engine::SceneObject& object(const char* name) {
    engine::SceneObject* o = scene.findObject(name);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
  template <class T>
  T& get(const char* name) {
    T* c = object(name).getComponent<T>();
    EXPECT_NE(c, nullptr) << name;
    return *c;
  }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) app.step(kStep);
  }
  // Rounds to the nearest frame, because a quotient such as 0.3 / 0.02 can land just under a whole
  // number and a plain cast would then lose a frame. `run(0.3)` is 15 frames.
  void run(double seconds) { step(static_cast<int>(std::lround(seconds / kStep))); }
};

// Id 50 stays clear of the ids 1 and 2 used by the scenes it is appended to. The body keeps the
// engine's defaults apart from the collider's radius.
Json ball(Vec2 at, float radius = 0.25f) {
  return {{"id", 50},
          {"name", "Ball"},
          {"transform", {{"position", {at.x, at.y, 0}}}},
          {"components",
           {{{"type", "RigidBody2D"}}, {{"type", "CircleCollider2D"}, {"radius", radius}}}}};
}

// ---------------------------------------------------------------------------------------------
// Bumper

Json bumperScene(Json bumperFields, Vec2 ballAt) {
  // The bumper finds its model through the id in `visuals`, so that number must match the second
  // object. The model rests at 1.2 rather than 1, so a punch that settled at unit scale would show
  // up. An empty `bumperFields` leaves the component's own defaults in force.
  return Json::array(
      {{{"id", 1},
        {"name", "Bumper"},
        {"components",
         {{{"type", "CircleCollider2D"}, {"radius", 0.5}},
          test::merged({{"type", "Bumper"}, {"visuals", {{"object", 2}}}}, bumperFields)}}},
       {{"id", 2}, {"name", "Model"}, {"parent", 1}, {"transform", {{"scale", {1.2, 1.2, 1}}}}},
       ball(ballAt)});
}

// Sends the ball at the bumper from `from` and returns its velocity the frame it is kicked.
Vec2 kickFrom(PropWorld& w, Vec2 from) {
  // `from` is a unit vector from the bumper, which must sit at the origin. With radii 0.5 and 0.25
  // contact comes at 0.75, so a start at 0.8 leaves a gap of 0.05, closed at 2 units/s in about
  // two frames. Setting both position and velocity lets a test call this again after a kick has
  // sent the ball away.
  auto& rb = w.get<RigidBody2D>("Ball");
  rb.setPosition(from * 0.8f);
  rb.setVelocity(from * -2.f);
  // The velocity along `from` starts at -2 and turns positive once the ball is thrown back, which
  // ends the loop on that frame. If no kick comes, the loop gives up after 30 frames and the
  // inward velocity it returns fails the caller's check.
  for (int i = 0; i < 30 && Vec2::dot(rb.velocity(), from) <= 0; ++i) w.step();
  return rb.velocity();
}

TEST(Bumper, KicksATouchingBodyStraightAwayFromItsCentre) {
  struct Case {
    const char* what;
    Vec2 from;
    Json fields;
    float speed;
  };
  // Already of length 1 (0.36 + 0.64), as `kickFrom` and the expected velocity need: at speed 12
  // the kick should be (-7.2, -9.6).
  const Vec2 diagonal = Vec2{-0.6f, -0.8f};
  for (const Case& c : {Case{"from exactly above, defaults", {0, 1}, Json::object(), 200},
                        Case{"from the right", {1, 0}, Json::object(), 200},
                        Case{"from below left, authored", diagonal, {{"bounceVel", 12}}, 12}}) {
    SCOPED_TRACE(c.what);
    // The ball waits 3 units out, so the first step can start the components without a contact.
    PropWorld w(bumperScene(c.fields, c.from * 3.f));
    w.step();
    const Vec2 v = kickFrom(w, c.from);
    // The tolerance scales with the speed: 2% is 4 units/s at 200 and 0.24 at 12.
    EXPECT_NEAR(v.x, c.from.x * c.speed, 0.02f * c.speed);
    EXPECT_NEAR(v.y, c.from.y * c.speed, 0.02f * c.speed);
    EXPECT_EQ(w.loadErrors, 0u);
  }
}

TEST(Bumper, ASecondHitRestartsThePunchFromTheRestingScale) {
  PropWorld w(bumperScene(Json::object(), {0, 3}));
  w.step();
  engine::Transform& model = w.object("Model").transform();
  // Records the scale on the frame of the hit and on the four frames after it, 0.08 s in all. Both
  // runs therefore sample the punch at the same moments and can be compared entry by entry.
  auto punchAfterHit = [&] {
    kickFrom(w, {0, 1});
    std::vector<Vec3> scales{model.localScale()};
    for (int i = 0; i < 4; ++i) {
      w.step();
      scales.push_back(model.localScale());
    }
    return scales;
  };
  const std::vector<Vec3> first = punchAfterHit();
  EXPECT_GT(std::abs(first.front().x - 1.2f), 0.05f) << "the hit shows at once";
  // 0.1 s into the first punch, still well under its 0.25 s.
  const std::vector<Vec3> second = punchAfterHit();
  ASSERT_EQ(first.size(), second.size());
  for (std::size_t i = 0; i < first.size(); ++i) {
    // A second punch that started from the scale the first had reached, instead of from 1.2, would
    // shift this whole series.
    EXPECT_NEAR(second[i].x, first[i].x, 1e-4f) << i;
    EXPECT_NEAR(second[i].y, first[i].y, 1e-4f) << i;
  }
  w.run(0.3);
  // Compared exactly, so the punch has to end by restoring the resting scale itself; a small
  // leftover would build up over many hits.
  EXPECT_EQ(model.localScale(), (Vec3{1.2f, 1.2f, 1})) << "back exactly at rest";
}

// ---------------------------------------------------------------------------------------------
// MovingObject

Json mover(Json fields, Vec2 at = {0, 0}, bool body = true) {
  // Returns an array rather than a single object, so a test can append more objects to the scene.
  // With `body` false the block keeps its collider but has no RigidBody2D, which is how the tests
  // reach the paths without physics.
  Json components = Json::array();
  if (body) components.push_back({{"type", "RigidBody2D"}, {"bodyType", "Kinematic"}});
  components.push_back({{"type", "CircleCollider2D"}, {"radius", 0.5}});
  components.push_back(test::merged({{"type", "MovingObject"}}, fields));
  return Json::array({{{"id", 1},
                       {"name", "Block"},
                       {"transform", {{"position", {at.x, at.y, 0}}}},
                       {"components", components}}});
}

TEST(MovingObject, PatternsPassTheirEndsOnTime) {
  struct Mark {
    double t;
    float x;
  };
  struct Case {
    const char* movement;
    std::vector<Mark> marks;  // x after t seconds from the start
  };
  // The easing shows in the mark at 0.5 s: halfway through the first second the block is already
  // at 2 × sin(45°) = 1.41, not at 1. Its peak speed, through the middle, is 2 × π/2 = 3.14
  // units/s, or 0.063 per physics step, which is what the tolerance of 0.07 below has to cover.
  const Case cases[] = {
      // Out of the middle easing out, back easing in: a 4 s cycle.
      {"PingPong",
       {{0, 0}, {0.5, 2 * std::sin(0.25f * 3.14159265f)}, {1, 2}, {2, 0}, {3, -2}, {4, 0}, {5, 2}}},
      // From the far end, bouncing across in 1 s and resting 0.5 s at each end: a 3 s cycle.
      {"PingPongBounce", {{0, -2}, {1, 2}, {1.5, 2}, {2.5, -2}, {3, -2}, {4, 2}}},
      {"Circle", {{0, 0}, {2, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.movement);
    PropWorld w(
        mover({{"movement", c.movement}, {"direction", {1, 0, 0}}, {"distance", 2}, {"speed", 1}}));
    // The start; the body follows its tween one physics step behind.
    w.step();
    engine::Transform& t = w.object("Block").transform();
    double at = 0;
    for (const Mark& m : c.marks) {
      // Both halves of the comma expression belong to the `if`. The world runs on from mark to
      // mark, so only the difference is played (from 1 to 1.5 that is 25 frames), and the marks
      // must be listed in rising time. A mark at 0 states where the pattern begins and is not
      // compared.
      if (m.t > at) w.run(m.t - at), at = m.t;
      if (m.t == 0) continue;
      // Within what it covers in one physics step at full speed.
      EXPECT_NEAR(t.position().x, m.x, 0.07f) << "at " << m.t << " s";
      EXPECT_NEAR(t.position().y, 0, 1e-4f);
    }
    EXPECT_TRUE(w.log.errors().empty());
  }
}

TEST(MovingObject, AMovingBlockPushesABodyInItsWay) {
  // The block and the ball touch when their centres are 0.5 + 0.25 = 0.75 apart, so the ball at
  // 1.2 starts clear of it. A block that has travelled its 3 units holds a touching ball at 3.75,
  // and the limit of 3.5 leaves room for the lag; a ball passed through would be left near 1.2.
  Json objects = mover({{"direction", {1, 0, 0}}, {"distance", 3}, {"speed", 1}});
  objects.push_back(ball({1.2f, 0}));
  PropWorld w(objects);
  w.run(1);
  EXPECT_GT(w.get<RigidBody2D>("Ball").position().x, 3.5f) << "pushed ahead, not passed through";
}

TEST(MovingObject, MoveDirIsTheLastTicksMovementFromWhereItStarted) {
  PropWorld w(mover({{"direction", {0, 1, 0}}, {"distance", 2}, {"speed", 1}}, {5, 3}));
  w.step();
  // The block starts at (5, 3), so a previous position that began at zero would make this first
  // movement about 5.8 long.
  const Vec2 first = w.get<project::MovingObject>("Block").GetMoveDir();
  EXPECT_LT(first.length(), 0.1f) << "not the whole way from the origin";
  w.run(0.5);
  // Taken before the step, so it is the step before that one.
  const Vec2 before = w.object("Block").transform().position().xy();
  w.step();
  const Vec2 moved = w.object("Block").transform().position().xy() - before;
  // `GetMoveDir` reports one step late, so another step is needed before it holds the movement
  // measured in `moved`.
  w.step();
  const Vec2 dir = w.get<project::MovingObject>("Block").GetMoveDir();
  EXPECT_NEAR(dir.x, moved.x, 1e-5f);
  EXPECT_NEAR(dir.y, moved.y, 1e-5f);
  EXPECT_GT(dir.y, 0) << "on its way up";
}

TEST(MovingObject, RotateSpinsByGameTime) {
  struct Case {
    const char* anim;
    float timeScale;
    float degrees;  // after 1 s of frames
  };
  for (const Case& c : {Case{"Rotate", 1, 90}, Case{"Rotate", 0.5f, 45}, Case{"None", 1, 0},
                        Case{"RotateAndScale", 1, 0}}) {
    SCOPED_TRACE(std::string(c.anim) + " at " + std::to_string(c.timeScale));
    // Built without a body, so the turn has to come from the component driving the transform by
    // itself.
    PropWorld w(mover({{"movement", "Circle"}, {"anim", c.anim}, {"rotateSpeed", 90}}, {}, false));
    w.step();
    engine::Transform& t = w.object("Block").transform();
    const float start = t.eulerAngles().z;
    // Changed after the starting angle is read. The 50 frames that follow are the same at each
    // scale; at 0.5 they carry half a second of game time, hence 45 degrees instead of 90.
    w.app.time().setTimeScale(c.timeScale);
    w.run(1);
    // Adding 360 before the modulo keeps the difference positive when the angle has wrapped: a
    // turn from 350 to 35 reads -315 and becomes 45.
    EXPECT_NEAR(std::fmod(t.eulerAngles().z - start + 360.f, 360.f), c.degrees, 0.5f);
    EXPECT_EQ(t.localScale(), Vec3::one());
  }
}

// Fifty frames must give a single error naming the object, not one per frame, and the block has to
// stay at its authored place instead of being moved through its transform.
TEST(MovingObject, AMoveWithoutABodyIsReportedOnceAndStaysPut) {
  PropWorld w(mover({{"direction", {1, 0, 0}}, {"distance", 2}}, {1, 1}, false));
  w.run(1);
  ASSERT_EQ(w.log.errors().size(), 1u);
  EXPECT_NE(w.log.errors()[0].find("\"Block\""), std::string::npos);
  EXPECT_EQ(w.object("Block").transform().position(), (Vec3{1, 1, 0}));
}

// ---------------------------------------------------------------------------------------------
// HingeController

// A door 2 units long hinged to the world at its origin; its circles give it the mass to turn.
Json door(Json controller, float maxTorque = 1000) {
  // The outer circle ends at 1.8 + 0.2 = 2, the door's length. Both circles sit off the hinge, so
  // the body has inertia about it. `controller` is merged into the HingeController alone, while
  // `maxTorque` belongs to the joint, which lets a test tell whether the controller leaves it
  // untouched.
  return Json::array({{{"id", 1},
                       {"name", "Door"},
                       {"components",
                        {{{"type", "RigidBody2D"}, {"angularDrag", 2}},
                         {{"type", "CircleCollider2D"}, {"radius", 0.2}, {"offset", {1, 0}}},
                         {{"type", "CircleCollider2D"}, {"radius", 0.2}, {"offset", {1.8, 0}}},
                         {{"type", "HingeJoint2D"}, {"motor", {{"maxMotorTorque", maxTorque}}}},
                         test::merged({{"type", "HingeController"}}, controller)}}}});
}

// The speed's sign is opposite to the turn and its size is closeForce + closeDistMul × difference:
// at 60 degrees 30 + 200 × 0.5 = 130, so -130. At 0 there is no difference to add, and the motor
// still runs at -30.
TEST(HingeController, TheMotorTurnsBackTowardTheStartAtCloseForcePlusTheDifference) {
  struct Case {
    float turnedTo;  // degrees from the start
    float speed;     // the motor's, right after
  };
  // closeForce 30, closeDistMul 200; the difference is sin(half the angle): 0.5 at 60 degrees.
  for (const Case& c : {Case{0, -30}, Case{60, -130}, Case{-60, 130}}) {
    SCOPED_TRACE(c.turnedTo);
    PropWorld w(door({{"tryToClose", true}, {"closeForce", 30}, {"closeDistMul", 200}}));
    w.step();
    auto& hinge = w.get<engine::physics2d::HingeJoint2D>("Door");
    EXPECT_TRUE(hinge.useMotor());
    if (c.turnedTo != 0) {
      w.object("Door").transform().setEulerAngles({0, 0, c.turnedTo});
      w.step();  // the motor turns it a little on its way
    }
    // The door has already moved a little when the speed is read, so its difference is slightly
    // off 0.5; the tolerance of 1 absorbs that.
    EXPECT_NEAR(hinge.motor().motorSpeed, c.speed, 1);
    EXPECT_EQ(hinge.motor().maxMotorTorque, 1000) << "kept";
  }
}

TEST(HingeController, APushedDoorSwingsShutAndOneNotToldToCloseHangsLoose) {
  for (const bool close : {true, false}) {
    SCOPED_TRACE(close);
    // A weak motor, so that the shove gets the door open first.
    PropWorld w(door({{"tryToClose", close}, {"closeForce", 30}, {"closeDistMul", 200}}, 20));
    w.step();
    auto& rb = w.get<RigidBody2D>("Door");
    // The door is unturned at the origin here, so this world point is the centre of its outer
    // circle, where the push has the most leverage.
    rb.addImpulseAtPosition({0, 8}, {1.8f, 0});  // shoved open
    w.run(0.2);
    // Kept as the reference for both cases two seconds later: with the motor the angle must fall
    // back to 0, without it the door must have coasted past this angle despite its angular drag.
    const float open = rb.rotation();
    EXPECT_GT(open, 20);
    w.run(2);
    if (close)
      EXPECT_NEAR(rb.rotation(), 0, 2) << "shut again";
    else
      EXPECT_GT(rb.rotation(), open) << "still swinging open";
    EXPECT_EQ(w.get<engine::physics2d::HingeJoint2D>("Door").useMotor(), close);
  }
}

// ---------------------------------------------------------------------------------------------
// ScreenEdgeColliders

Json screenScene(Json camera, Vec2 frameAt, bool doUpdate) {
  // A null `camera` is left out altogether, which gives the scene without a main camera. Ids 1 and
  // 2 are taken by the camera and the frame, so objects added later need others.
  Json objects = Json::array();
  if (!camera.is_null()) objects.push_back(camera);
  objects.push_back({{"id", 2},
                     {"name", "Frame"},
                     {"transform", {{"position", {frameAt.x, frameAt.y, 0}}}},
                     {"components", {{{"type", "ScreenEdgeColliders"}, {"doUpdate", doUpdate}}}}});
  return objects;
}

Json camera(Vec2 at, bool orthographic = true) {
  return {{"id", 1},
          {"name", "Main Camera"},
          {"tag", "MainCamera"},
          {"transform", {{"position", {at.x, at.y, -20}}}},
          {"components",
           {{{"type", "Camera"}, {"orthographic", orthographic}, {"orthographicSize", 5}}}}};
}

// The frame's corners in the world: bottom left, top left, top right, bottom right, closed.
std::vector<Vec2> worldFrame(PropWorld& w) {
  // The collider stores its points relative to its object, so they are transformed before being
  // compared with the view. Without a collider the result is empty, and the size check in
  // `expectFrame` reports it.
  std::vector<Vec2> out;
  auto* edge = w.object("Frame").getComponent<engine::physics2d::EdgeCollider2D>();
  if (!edge) return out;
  for (Vec2 p : edge->points()) out.push_back(w.object("Frame").transform().transformPoint(p).xy());
  return out;
}

// An outline of four sides takes five points, the last repeating the first. Around (3, 18) the
// corners run from (0.1875, 13) to (5.8125, 23). The size check guards the indexing below it; a
// failed ASSERT leaves only this helper, and the calling test goes on.
void expectFrame(const std::vector<Vec2>& frame, Vec2 centre) {
  // 1080 × 1920 pixels: half a height of 5 is half a width of 2.8125.
  const float hw = 5 * 1080.f / 1920.f, hh = 5;
  const std::vector<Vec2> want = {centre + Vec2{-hw, -hh}, centre + Vec2{-hw, hh},
                                  centre + Vec2{hw, hh}, centre + Vec2{hw, -hh},
                                  centre + Vec2{-hw, -hh}};
  ASSERT_EQ(frame.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_NEAR(frame[i].x, want[i].x, 1e-3f) << i;
    EXPECT_NEAR(frame[i].y, want[i].y, 1e-3f) << i;
  }
}

TEST(ScreenEdgeColliders, FramesTheViewWhereverTheCameraAndTheObjectAre) {
  struct Case {
    const char* what;
    Vec2 cameraAt;
    Vec2 frameAt;
  };
  for (const Case& c : {Case{"centred", {0, 0}, {0, 0}}, Case{"camera moved", {3, 18}, {0, 0}},
                        Case{"frame object moved", {0, 0}, {-2, 4}}}) {
    SCOPED_TRACE(c.what);
    // The expected centre is the camera's in each case. Moving the frame object must therefore
    // change the local points, not the place of the frame in the world.
    PropWorld w(screenScene(camera(c.cameraAt), c.frameAt, false));
    w.step();
    expectFrame(worldFrame(w), c.cameraAt);
    EXPECT_TRUE(w.log.errors().empty());
  }
}

TEST(ScreenEdgeColliders, ALevelLoadedBesideTheScreenItReplacesFramesItsOwnView) {
  // The screen being left still has its main camera when the level's objects are made.
  PropWorld w(Json::array({camera({0, 0})}));
  engine::Scene& level = w.app.scenes().createScene("level");
  // Both scenes hold a main camera and both are alive when the frame starts. Taking the other one
  // would put the frame around (0, 0).
  testsupport::readLevel(level, screenScene(camera({3, 18}), {0, 0}, false));
  w.step();
  engine::SceneObject* frame = level.findObject("Frame");
  ASSERT_NE(frame, nullptr);
  auto* edge = frame->getComponent<engine::physics2d::EdgeCollider2D>();
  ASSERT_NE(edge, nullptr);
  std::vector<Vec2> corners;
  // Done by hand because `worldFrame` looks names up in the world's own scene, and this frame
  // lives in `level`.
  for (Vec2 p : edge->points()) corners.push_back(frame->transform().transformPoint(p).xy());
  expectFrame(corners, {3, 18});
}

TEST(ScreenEdgeColliders, KeepsABodyOnScreen) {
  Json objects = screenScene(camera({0, 0}), {0, 0}, false);
  objects.push_back(ball({0, 0}));
  PropWorld w(objects);
  w.step();
  auto& rb = w.get<RigidBody2D>("Ball");
  // At 40 units/s the ball covers 0.8 per frame, more than its 0.5 diameter, so this also tries
  // the edge against a body that could jump over it between steps. Unhindered it would be 40 units
  // out after a second.
  rb.setVelocity({40, 25});
  w.run(1);
  EXPECT_LT(std::abs(rb.position().x), 2.82f);
  EXPECT_LT(std::abs(rb.position().y), 5.01f);
}

TEST(ScreenEdgeColliders, FollowsTheCameraOnlyWhenToldTo) {
  for (const bool doUpdate : {true, false}) {
    SCOPED_TRACE(doUpdate);
    PropWorld w(screenScene(camera({0, 0}), {0, 0}, doUpdate));
    w.step();
    // Moved after the frame has been built, so only a frame that is rebuilt each update can end up
    // around the new view.
    w.object("Main Camera").transform().setPosition({0, 18, -20});
    w.step();
    expectFrame(worldFrame(w), doUpdate ? Vec2{0, 18} : Vec2{0, 0});
  }
}

TEST(ScreenEdgeColliders, WithoutAnOrthographicMainCameraItSaysWhyAndBuildsNothing) {
  struct Case {
    Json camera;
    const char* error;
  };
  // Said as it starts: with the file the object comes from.
  for (const Case& c :
       {Case{Json(), "props-test: Camera.main not found, failed to create edge colliders"},
        Case{camera({0, 0}, false),
             "props-test: Camera.main is not Orthographic, failed to create edge colliders"}}) {
    SCOPED_TRACE(c.error);
    // `doUpdate` is on and ten frames run, so a failure retried on every update would repeat the
    // message and break the comparison below.
    PropWorld w(screenScene(c.camera, {0, 0}, true));
    w.step(10);
    EXPECT_EQ(w.log.errors(), std::vector<std::string>{c.error}) << "once";
    EXPECT_EQ(w.object("Frame").getComponent<engine::physics2d::EdgeCollider2D>(), nullptr);
  }
}

TEST(ScreenEdgeColliders, ACameraTurnedPerspectiveLaterIsToldOnceAndTheFrameStays) {
  PropWorld w(screenScene(camera({0, 0}), {0, 0}, true));
  w.step();
  auto& cam = w.get<engine::Camera>("Main Camera");
  cam.orthographic = false;
  // The camera moves as well as changing projection, so a frame rebuilt from it would be found
  // around (0, 18). The last good frame has to remain where it was, still holding bodies in.
  w.object("Main Camera").transform().setPosition({0, 18, -20});
  w.step(10);
  EXPECT_EQ(
      w.log.errors(),
      std::vector<std::string>{"Camera.main is not Orthographic, failed to create edge colliders"});
  expectFrame(worldFrame(w), {0, 0});
}

// ---------------------------------------------------------------------------------------------
// ProximityTrigger

struct TriggerWorld : PropWorld {
  common::variables::FloatVariable distance;
  common::variables::TransformVariable target;
  project::ProximityTrigger* trigger = nullptr;
  int fired = 0;

  // The variables are filled and handed over before the first `step`, since that step starts the
  // component and missing variables are reported as errors. The target begins 10 units away with a
  // reach of 2, so nothing can fire during set-up.
  explicit TriggerWorld(bool automatically)
      : PropWorld(Json::array(
            {{{"id", 1},
              {"name", "Trigger"},
              {"components",
               {{{"type", "ProximityTrigger"}, {"_triggerAutomatically", automatically}}}}},
             {{"id", 2}, {"name", "Target"}, {"transform", {{"position", {0, 10, 0}}}}}})) {
    trigger = &get<project::ProximityTrigger>("Trigger");
    distance.SetValue(2);
    target.SetValue(&object("Target").transform());
    trigger->SetDistance(&distance);
    trigger->SetTarget(&target);
    trigger->_onTrigger.addListener([this] { ++fired; });
    step();
  }
  // Includes a frame, because the distance is checked as frames run and not when the target moves.
  void moveTarget(Vec3 to) {
    object("Target").transform().setPosition(to);
    step();
  }
};

TEST(ProximityTrigger, FiresOnceWhenTheTargetComesWithinReachAfterActivation) {
  TriggerWorld w(false);
  w.moveTarget({0, 0, 0});
  EXPECT_EQ(w.fired, 0) << "never activated: nothing, however close";

  w.moveTarget({0, 5, 0});
  w.trigger->Activate();
  w.step();
  EXPECT_EQ(w.fired, 0) << "still out of reach";
  // The comparison includes the limit itself: a distance of 2 with a reach of 2 fires.
  w.moveTarget({0, 2, 0});
  EXPECT_EQ(w.fired, 1) << "exactly at the distance";
  EXPECT_TRUE(w.trigger->Triggered());
  w.moveTarget({0, 5, 0});
  // The target left and came back to within 1.41, which must not fire again without a new
  // activation.
  w.moveTarget({1, 1, 0});
  EXPECT_EQ(w.fired, 1) << "once";
  EXPECT_TRUE(w.log.errors().empty());
}

TEST(ProximityTrigger, MeasuresInThreeDimensionsAndWaitsForATarget) {
  TriggerWorld w(false);
  w.trigger->Activate();
  // Seen in the plane the target is right on the trigger; its depth of 2.5 alone keeps it out of
  // reach.
  w.moveTarget({0, 0, 2.5f});
  EXPECT_EQ(w.fired, 0) << "above it, but too far";
  // An empty target pauses an active trigger without disarming it: once the variable is filled
  // again, coming within 1.5 fires it with no further `Activate`.
  w.target.SetValue(nullptr);
  w.step();
  EXPECT_EQ(w.fired, 0);
  w.target.SetValue(&w.object("Target").transform());
  w.moveTarget({0, 0, 1.5f});
  EXPECT_EQ(w.fired, 1);
}

TEST(ProximityTrigger, AnAutomaticTriggerFiresOnEveryActivation) {
  TriggerWorld w(true);
  w.step(5);
  EXPECT_EQ(w.fired, 0);
  // The event is raised inside `Activate` itself, so the count is checked before any frame runs.
  w.trigger->Activate();
  EXPECT_EQ(w.fired, 1) << "at once, far as the target is";
  w.trigger->Activate();
  EXPECT_EQ(w.fired, 2) << "again, though it had fired";
  w.moveTarget({0, 0, 0});
  EXPECT_EQ(w.fired, 2) << "the distance no longer fires it";
}

TEST(ProximityTrigger, MissingVariablesAreReportedOnceAndNeverFire) {
  // Uses the plain world because `TriggerWorld` supplies both variables.
  PropWorld w(Json::array(
      {{{"id", 1}, {"name", "Trigger"}, {"components", {{{"type", "ProximityTrigger"}}}}}}));
  w.step();
  w.get<project::ProximityTrigger>("Trigger").Activate();
  w.step(10);
  EXPECT_EQ(w.log.errors().size(), 2u) << "_target and _distance, each once";
  EXPECT_FALSE(w.get<project::ProximityTrigger>("Trigger").Triggered());
}

// ---------------------------------------------------------------------------------------------
// FollowTarget and LookAtCamera

TEST(FollowTarget, KeepsItsStartingOffsetAndNeverTurns) {
  PropWorld w(
      Json::array({{{"id", 1}, {"name", "Leader"}, {"transform", {{"position", {2, 1, 0}}}}},
                   {{"id", 2},
                    {"name", "Follower"},
                    {"transform", {{"position", {2.5f, 0.5f, -0.1f}}}},
                    {"components", {{{"type", "FollowTarget"}, {"target", {{"object", 1}}}}}}}}));
  // This step fixes the offset at (0.5, -0.5, -0.1), so it has to run before the leader moves.
  // From the leader's new place that gives (-2.5, 6.5, -0.1).
  w.step();
  engine::Transform& leader = w.object("Leader").transform();
  leader.setPosition({-3, 7, 0});
  // Turning the leader separates following from parenting: a child's offset would turn too and put
  // it at y = 7.5.
  leader.setEulerAngles({0, 0, 90});
  w.step();
  const Vec3 p = w.object("Follower").transform().position();
  EXPECT_NEAR(p.x, -2.5f, 1e-5f);
  EXPECT_NEAR(p.y, 6.5f, 1e-5f);
  EXPECT_NEAR(p.z, -0.1f, 1e-5f);
  EXPECT_EQ(w.object("Follower").transform().rotation(), engine::Quat::identity());
}

TEST(LookAtCamera, FacesTheCameraWithWorldUpAsUp) {
  struct Case {
    const char* what;
    Vec3 objectAt;
    Vec3 cameraAt;
  };
  for (const Case& c :
       {Case{"under the camera", {0, 0, 0}, {0, 0, -20}},
        Case{"off to the side", {3, -2, 0}, {0, 0, -20}}, Case{"behind it", {0, 0, 0}, {4, 1, 10}},
        Case{"straight below it (up and forward alike)", {0, 0, 0}, {0, 9, 0}}}) {
    SCOPED_TRACE(c.what);
    PropWorld w(
        Json::array({{{"id", 1},
                      {"name", "Cam"},
                      {"transform", {{"position", {c.cameraAt.x, c.cameraAt.y, c.cameraAt.z}}}},
                      {"components", {{{"type", "Camera"}}}}},
                     {{"id", 2},
                      {"name", "Sign"},
                      {"transform", {{"position", {c.objectAt.x, c.objectAt.y, c.objectAt.z}}}},
                      {"components", {{{"type", "LookAtCamera"}}}}}}));
    common::variables::CameraVariable cam;
    cam.SetValue(&w.get<engine::Camera>("Cam"));
    w.get<project::LookAtCamera>("Sign").SetCamera(&cam);
    w.step();
    const engine::Transform& t = w.object("Sign").transform();
    const Vec3 want = (c.cameraAt - c.objectAt).normalized();
    EXPECT_NEAR(t.forward().x, want.x, 1e-4f);
    EXPECT_NEAR(t.forward().y, want.y, 1e-4f);
    EXPECT_NEAR(t.forward().z, want.z, 1e-4f);
    // With the camera straight above, the view direction is parallel to world up, so no upright
    // orientation is defined and only the facing is checked.
    if (std::abs(want.y) < 0.99f) {
      EXPECT_NEAR(t.right().y, 0, 1e-4f) << "no roll";
      EXPECT_GT(t.up().y, 0) << "upright";
    }
  }
}

// The variable is assigned but holds no camera. That counts as nothing to look at yet: the
// authored 30 degrees stay and no error is logged.
TEST(LookAtCamera, AnEmptyVariableLeavesItAsItIs) {
  PropWorld w(Json::array({{{"id", 2},
                            {"name", "Sign"},
                            {"transform", {{"rotation", {0, 0, 30}}}},
                            {"components", {{{"type", "LookAtCamera"}}}}}}));
  common::variables::CameraVariable cam;
  w.get<project::LookAtCamera>("Sign").SetCamera(&cam);
  w.step(3);
  EXPECT_NEAR(w.object("Sign").transform().eulerAngles().z, 30, 1e-3f);
  EXPECT_TRUE(w.log.errors().empty());
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The shipped templates, as tuned

TEST(PropTemplates, TheDoorGivesWayToAShoveAndSwingsShut) {
  // Shoved from both sides, since the motor has to close the door with the opposite sign each
  // time. The mass, torque and closing values come from the shipped template, so retuning it can
  // move the angles this test sees.
  for (const float side : {1.f, -1.f}) {
    SCOPED_TRACE(side);
    PropWorld w(Json::array({{{"id", 1}, {"template", "prefabs/swing_door"}}}));
    w.step();
    auto& rb = w.get<RigidBody2D>("Swing Door");
    // A dash of a player-sized body into its far end.
    rb.addImpulseAtPosition({0, side * 12}, {1.9f, 0});
    w.run(0.3);
    EXPECT_GT(std::abs(std::remainder(rb.rotation(), 360.f)), 25) << "it gives way";
    w.run(3);
    // `remainder` folds the angle into -180 to 180, so a door that reads 358 counts as 2 degrees
    // from shut.
    const float angle = std::remainder(rb.rotation(), 360.f);
    EXPECT_NEAR(angle, 0, 3) << "shut again";
    EXPECT_EQ(w.loadErrors, 0u);
  }
}

TEST(PropTemplates, TheBumperKicksAtItsTunedSpeed) {
  Json objects = Json::array({{{"id", 1}, {"template", "prefabs/bumper"}}});
  objects.push_back(ball({0, 3}, 0.4f));
  PropWorld w(objects);
  w.step();
  // Coming from straight above, the whole kick is along y. The template's speed of 16 has to win
  // over the component's default of 200.
  const Vec2 v = kickFrom(w, {0, 1});
  EXPECT_NEAR(v.y, 16, 0.5f);
  EXPECT_EQ(w.loadErrors, 0u);
}
