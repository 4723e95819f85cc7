// The frame: which hooks run, when, and in what order.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "core/hook_recorder.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"

namespace {

using engine::Application;
using engine::Ref;
using engine::SceneObject;
using test::HookLog;
using test::Recorder;
using Lines = std::vector<std::string>;

// --- A first scene, step by step ------------------------------------------------------------

// A component is a class deriving from engine::Component that overrides the hooks it needs.
class Spinner : public engine::Component {
 public:
  float degreesPerSecond = 90;
  void onFrameTick() override {
    // Per-frame work scales with the frame's (scaled) time.
    engine::Vec3 angles = transform().localEulerAngles();
    // The angle is read back from the transform and added to, so the turn builds up frame by
    // frame: 45 degrees per second times 0.1 s is 4.5 degrees a frame.
    angles.z += degreesPerSecond * app().time().deltaTime();
    transform().setLocalEulerAngles(angles);
  }
};

TEST(HelloScene, ASpinnerTurnsAsFramesGoBy) {
  // The application owns the clock, the scenes and the routines; tests run it headless.
  Application app;
  // A scene made in code (content files are loaded through the scene manager's build list).
  engine::Scene& scene = app.scenes().createScene("hello");
  // Scene objects carry a transform and components; components get their hooks from the frame.
  SceneObject& wheel = scene.createObject("Wheel");
  Spinner& spinner = wheel.addComponent<Spinner>();
  spinner.degreesPerSecond = 45;
  // Each step is one frame of the given real time: here ten frames of 0.1 s, one second in all.
  for (int i = 0; i < 10; ++i) app.step(0.1);
  EXPECT_EQ(app.time().frameCount(), 10u);
  EXPECT_NEAR(app.time().time(), 1.0, 1e-5);
  EXPECT_NEAR(wheel.transform().localEulerAngles().z, 45.f, 1e-3f);
  // Halving the time scale halves the game time a frame brings, and so the turn.
  app.time().setTimeScale(0.5f);
  for (int i = 0; i < 10; ++i) app.step(0.1);
  // Ten more frames at half scale bring 0.5 s of game time: 45 + 45 * 0.5 = 67.5 degrees.
  EXPECT_NEAR(wheel.transform().localEulerAngles().z, 67.5f, 1e-3f);
}

// --- Lifecycle -------------------------------------------------------------------------------

class FrameOrder : public ::testing::Test {
 protected:
  HookLog log;  // outlives the application, whose teardown still logs
  Application app;
  // Must stay below app: members are initialised in the order they are declared, and the scene is
  // made by the application.
  engine::Scene& scene = app.scenes().createScene("test");

  // On an active object the create and enable hooks run inside addComponent, so their lines are in
  // the log before this returns. Tests that care only about later hooks call log.take() first.
  Recorder& record(SceneObject& object, std::string who) {
    return object.addComponent<Recorder>(log, std::move(who));
  }
};

TEST_F(FrameOrder, CreatedOnAnActiveObjectStartsOnTheNextStepBeforeAnyTick) {
  SceneObject& object = scene.createObject("a");
  record(object, "a");
  // take() also empties the log, so each expectation covers just the hooks since the previous one.
  EXPECT_EQ(log.take(), (Lines{"a.create", "a.enable"}));
  // 0.02 s is exactly one fixed physics step, so a frame of this length brings one physics line
  // per component.
  app.step(0.02);
  EXPECT_EQ(log.take(), (Lines{"a.start", "a.physics", "a.frame", "a.late"}));
  app.step(0.02);
  EXPECT_EQ(log.take(), (Lines{"a.physics", "a.frame", "a.late"}));
}

TEST_F(FrameOrder, CreatedOnAnInactiveObjectWaitsForActivation) {
  SceneObject& parent = scene.createObject("parent");
  SceneObject& child = scene.createObject("child", &parent.transform());
  // Switched off before the recorders are added, so that neither of them wakes when it is made.
  parent.setActive(false);
  record(parent, "p");
  record(child, "c");
  app.step(0.02);
  EXPECT_TRUE(log.take().empty());

  // The child's own switch is on, so the parent's decides for both.
  EXPECT_TRUE(child.activeSelf());
  EXPECT_FALSE(child.activeInHierarchy());
  parent.setActive(true);
  // Waking goes object by object, parent first, and each component gets create and enable together
  // before the next one wakes.
  EXPECT_EQ(log.take(), (Lines{"p.create", "p.enable", "c.create", "c.enable"}));
  app.step(0.02);
  EXPECT_EQ(log.take(), (Lines{"p.start", "c.start", "p.physics", "c.physics", "p.frame", "c.frame",
                               "p.late", "c.late"}));
}

TEST_F(FrameOrder, DisablingAComponentOrItsObjectStopsItsHooks) {
  SceneObject& parent = scene.createObject("parent");
  SceneObject& child = scene.createObject("child", &parent.transform());
  Recorder& p = record(parent, "p");
  record(child, "c");
  app.step(0.02);
  log.take();

  // This switches off the component alone, not its object, so the child's recorder goes on
  // ticking.
  p.setEnabled(false);
  p.setEnabled(false);  // no change, no hook
  EXPECT_EQ(log.take(), (Lines{"p.disable"}));
  EXPECT_FALSE(p.isActiveAndEnabled());
  app.step(0.02);
  EXPECT_EQ(log.take(), (Lines{"c.physics", "c.frame", "c.late"}));
  p.setEnabled(true);
  EXPECT_EQ(log.take(), (Lines{"p.enable"}));  // started already: no second onStart

  parent.setActive(false);
  EXPECT_EQ(log.take(), (Lines{"p.disable", "c.disable"}));
  app.step(0.02);
  EXPECT_TRUE(log.take().empty());

  // A child switched off itself stays off when its parent comes back.
  child.setActive(false);
  // The child was switched off while its parent was off, which changed nothing in effect and
  // logged nothing. Now only the parent's recorder comes back.
  parent.setActive(true);
  EXPECT_EQ(log.take(), (Lines{"p.enable"}));
  child.setActive(true);
  EXPECT_EQ(log.take(), (Lines{"c.enable"}));

  // A disabled component on an object switched off and on stays quiet.
  p.setEnabled(false);
  log.take();
  parent.setActive(false);
  parent.setActive(true);
  // Only the child's recorder reacts: p's own switch is off, so p was not running before the
  // object went off and does not run after it returns.
  EXPECT_EQ(log.take(), (Lines{"c.disable", "c.enable"}));
}

TEST_F(FrameOrder, AComponentDisabledBeforeItsFirstFrameStartsWhenEnabledAgain) {
  SceneObject& object = scene.createObject("a");
  Recorder& a = record(object, "a");
  a.setEnabled(false);
  app.step(0.02);
  // The step adds no line. Start is not used up by a frame in which the component is disabled; it
  // waits for the first one that finds it enabled.
  EXPECT_EQ(log.take(), (Lines{"a.create", "a.enable", "a.disable"}));
  a.setEnabled(true);
  app.step(0.02);
  EXPECT_EQ(log.take(), (Lines{"a.enable", "a.start", "a.physics", "a.frame", "a.late"}));
}

TEST_F(FrameOrder, DestroyTakesEffectAtTheEndOfTheFrame) {
  SceneObject& victim = scene.createObject("victim");
  SceneObject& child = scene.createObject("child", &victim.transform());
  Recorder& v = record(victim, "v");
  record(child, "c");
  SceneObject& killerObject = scene.createObject("killer");
  Recorder& killer = record(killerObject, "k");
  // Refs are used here because they can be asked whether their target still lives, where a plain
  // reference would dangle after the step.
  Ref<SceneObject> victimRef = &victim;
  Ref<Recorder> childRecorder = child.getComponent<Recorder>();
  bool liveInLateTick = false;
  killer.onFrameDo = [&](Recorder& self) {
    // The frame count is already 1 while the hooks of the first step run, so this fires in that
    // step and in no later one.
    if (app.time().frameCount() == 1) self.app().destroy(victim);
  };
  killer.onLateDo = [&](Recorder&) {
    if (app.time().frameCount() != 1) return;
    // The request was made earlier in this same frame, yet the object and the child's component
    // are both still alive. They are only marked, and the mark reaches the whole subtree at once.
    liveInLateTick = victimRef.alive() && childRecorder.alive();
    EXPECT_TRUE(v.isDestroying());
    EXPECT_TRUE(childRecorder->isDestroying());
  };
  log.take();
  app.step(0.02);
  EXPECT_TRUE(liveInLateTick);
  EXPECT_EQ(log.take(),
            (Lines{"v.start", "c.start", "k.start", "v.physics", "c.physics", "k.physics",
                   "v.frame", "c.frame", "k.frame", "v.late", "c.late", "k.late",
                   // The whole subtree is disabled first, then destroyed, in hierarchy order.
                   "v.disable", "c.disable", "v.destroy", "c.destroy"}));
  EXPECT_FALSE(victimRef);
  EXPECT_FALSE(childRecorder);
  // The child went with its parent, which leaves the killer's object.
  EXPECT_EQ(scene.objectCount(), 1u);
  app.step(0.02);
  EXPECT_EQ(log.take(), (Lines{"k.physics", "k.frame", "k.late"}));
}

TEST_F(FrameOrder, DestroyingAComponentLeavesItsObject) {
  SceneObject& object = scene.createObject("a");
  Recorder& first = record(object, "first");
  record(object, "second");
  app.step(0.02);
  log.take();
  Ref<Recorder> firstRef = &first;
  // Called between steps, so the component lives through the whole of the next frame and is torn
  // down after its late tick.
  app.destroy(first);
  EXPECT_TRUE(first.isDestroying());
  EXPECT_EQ(object.getComponent<Recorder>(), &first);  // still there for the rest of the frame
  app.step(0.02);
  EXPECT_EQ(log.take(), (Lines{"first.physics", "second.physics", "first.frame", "second.frame",
                               "first.late", "second.late", "first.disable", "first.destroy"}));
  EXPECT_FALSE(firstRef);
  ASSERT_NE(object.getComponent<Recorder>(), nullptr);
  EXPECT_EQ(object.getComponent<Recorder>()->who(), "second");
  EXPECT_EQ(object.components().size(), 2u);  // the transform and "second"
}

TEST_F(FrameOrder, DestroyImmediateTearsDownAtOnce) {
  SceneObject& object = scene.createObject("a");
  SceneObject& other = scene.createObject("b");
  Recorder& gone = record(other, "gone");
  record(other, "kept");
  record(object, "a");
  app.step(0.02);
  log.take();

  Ref<Recorder> goneRef = &gone;
  app.destroyImmediate(gone);
  // Both hooks ran inside the call, with no step in between, and the ref is already empty.
  EXPECT_EQ(log.take(), (Lines{"gone.disable", "gone.destroy"}));
  EXPECT_FALSE(goneRef);

  Ref<SceneObject> ref = &object;
  app.destroyImmediate(object);
  EXPECT_EQ(log.take(), (Lines{"a.disable", "a.destroy"}));
  EXPECT_FALSE(ref);
  EXPECT_EQ(scene.objectCount(), 1u);
  app.step(0.02);
  EXPECT_EQ(log.take(), (Lines{"kept.physics", "kept.frame", "kept.late"}));
}

// The victim sits between the killer and the bystander in tick order, so removing it from inside
// the killer's tick changes the list while it is being walked. The bystander must be neither
// skipped nor ticked twice.
TEST_F(FrameOrder, DestroyImmediateInsideATickSkipsOnlyTheDestroyed) {
  Recorder& killer = record(scene.createObject("killer"), "k");
  SceneObject& victim = scene.createObject("victim");
  record(victim, "v");
  record(scene.createObject("bystander"), "b");
  app.step(0.02);
  killer.onFrameDo = [&](Recorder& self) {
    // In frame 2 the victim has already had its physics tick. Its disable and destroy lines
    // therefore fall between k.frame and b.frame, and it gets no frame or late tick.
    if (app.time().frameCount() == 2) self.app().destroyImmediate(victim);
  };
  log.take();
  app.step(0.02);
  EXPECT_EQ(log.take(), (Lines{"k.physics", "v.physics", "b.physics", "k.frame", "v.disable",
                               "v.destroy", "b.frame", "k.late", "b.late"}));
  app.step(0.02);
  EXPECT_EQ(log.take(),
            (Lines{"k.physics", "b.physics", "k.frame", "b.frame", "k.late", "b.late"}));
}

TEST_F(FrameOrder, AComponentThatNeverWokeGetsNoDestroy) {
  SceneObject& object = scene.createObject("sleeper");
  object.setActive(false);
  record(object, "s");
  // Its object was never active, so onCreate never ran; disable and destroy are then left out too,
  // and each destroy hook pairs with a create.
  app.destroyImmediate(object);
  EXPECT_TRUE(log.take().empty());
}

TEST_F(FrameOrder, TheTransformCannotBeDestroyedAlone) {
  // The errors below are expected, so they are kept off the output. The switch is static and
  // outlives this test, hence the reset at the end.
  engine::Log::setEcho(false);
  engine::LogCapture capture;
  SceneObject& object = scene.createObject("a");
  app.destroy(object.transform());
  app.destroyImmediate(object.transform());
  // One error for each refused call, the deferred one and the immediate one.
  EXPECT_EQ(capture.errors().size(), 2u);
  app.step(0.02);
  // The step has passed the point where deferred destruction happens, and the transform is still
  // attached to its object.
  EXPECT_EQ(&object.transform().sceneObject(), &object);
  engine::Log::setEcho(true);
}

TEST_F(FrameOrder, ComponentsAddedDuringAFrameTickFromTheNextFrame) {
  SceneObject& object = scene.createObject("a");
  Recorder& a = record(object, "a");
  a.onFrameDo = [&](Recorder& self) {
    // create and enable run right here, in the middle of a's frame tick. The new component gets no
    // late tick in this frame, and its start comes at the head of the next.
    if (app.time().frameCount() == 1) record(self.sceneObject(), "n");
  };
  log.take();
  app.step(0.02);
  EXPECT_EQ(log.take(),
            (Lines{"a.start", "a.physics", "a.frame", "n.create", "n.enable", "a.late"}));
  app.step(0.02);
  EXPECT_EQ(log.take(),
            (Lines{"n.start", "a.physics", "n.physics", "a.frame", "n.frame", "a.late", "n.late"}));
}

TEST_F(FrameOrder, ComponentsTickInCreationOrder) {
  SceneObject& late = scene.createObject("late");
  late.setActive(false);
  // Recorder "1" is made first but its object is off, so it wakes only after the other three have
  // already run a frame.
  record(late, "1");  // created first, woken last
  SceneObject& root = scene.createObject("root");
  SceneObject& child = scene.createObject("child", &root.transform());
  // The child's recorder is made before the root's, so hierarchy order and creation order differ
  // here, and the expected lines can tell them apart.
  record(child, "2");
  record(root, "3");
  record(child, "4");
  app.step(0.02);
  log.take();
  late.setActive(true);
  log.take();
  app.step(0.02);
  // Neither waking late nor sitting deeper in the hierarchy moves a component: the order is that
  // of creation, for start as well as for the ticks.
  EXPECT_EQ(log.take(),
            (Lines{"1.start", "1.physics", "2.physics", "3.physics", "4.physics", "1.frame",
                   "2.frame", "3.frame", "4.frame", "1.late", "2.late", "3.late", "4.late"}));
}

TEST_F(FrameOrder, ScenesTickInLoadOrder) {
  engine::Scene& second = app.scenes().createScene("second");
  // Made before the recorder in the first scene, so that creation order and load order disagree.
  record(second.createObject("b"), "b");
  record(scene.createObject("a"), "a");
  log.take();
  app.step(0.02);
  // The starts come in creation order across both scenes, b first. The ticks go scene by scene,
  // and the fixture's scene was loaded before "second".
  EXPECT_EQ(log.take(), (Lines{"b.start", "a.start", "a.physics", "b.physics", "a.frame", "b.frame",
                               "a.late", "b.late"}));
}

// --- The clock and the physics steps ---------------------------------------------------------

TEST_F(FrameOrder, TimeScaleZeroStopsPhysicsButNotFrames) {
  record(scene.createObject("a"), "a");
  app.step(0.02);
  log.take();
  app.time().setTimeScale(0);
  // No frame time is negative, so a value still at -1 would show that the callback never ran.
  float dtSeen = -1, unscaledSeen = -1;
  scene.findObject("a")->getComponent<Recorder>()->onFrameDo = [&](Recorder& self) {
    dtSeen = self.app().time().deltaTime();
    unscaledSeen = self.app().time().unscaledDeltaTime();
  };
  app.step(0.02);
  // At scale zero the frame adds no game time, so no physics step falls due, while the frame and
  // late ticks still come.
  EXPECT_EQ(log.take(), (Lines{"a.frame", "a.late"}));
  EXPECT_EQ(dtSeen, 0.f);
  EXPECT_FLOAT_EQ(unscaledSeen, 0.02f);
  // Refused scales keep the old one.
  app.time().setTimeScale(-1);
  app.time().setTimeScale(std::nanf(""));
  // The negative scale and the NaN were both refused, which leaves the zero set above.
  EXPECT_EQ(app.time().timeScale(), 0.f);
}

// A frame length and the physics ticks expected in each frame in turn. The number of entries also
// sets how many frames the test runs.
struct StepCase {
  double dt;
  std::vector<int> stepsPerFrame;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// StepCase. It names the case by its frame time in test output.
void PrintTo(const StepCase& c, std::ostream* os) {
  *os << "dt " << c.dt;
}

class PhysicsSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(PhysicsSteps, TheAccumulatorCarriesTheRest) {
  HookLog log;
  Application app;
  app.scenes().createScene("test").createObject("a").addComponent<Recorder>(log, "a");
  std::vector<int> seen;
  for (std::size_t i = 0; i < GetParam().stepsPerFrame.size(); ++i) {
    const auto before = app.time().physicsStepCount();
    // Drops the creation lines and those of earlier frames, so that only this frame's ticks are
    // counted.
    log.take();
    app.step(GetParam().dt);
    int ticks = 0;
    // The comparison adds 1 for each physics line and 0 for any other.
    for (const auto& line : log.lines) ticks += line == "a.physics";
    // The hooks that ran must agree with the clock's own count of steps, not just with the table.
    EXPECT_EQ(static_cast<std::uint64_t>(ticks), app.time().physicsStepCount() - before);
    seen.push_back(ticks);
  }
  EXPECT_EQ(seen, GetParam().stepsPerFrame);
}

// With a step of 0.02 s, a frame of 0.05 s runs 2 steps and carries 0.01; the next has 0.06 and
// runs 3. At 1/60 s the first frame is too short for a step, and the carried rest runs out after
// the sixth, so the seventh has none either. Capped frames carry about 0.0133 after 16 steps,
// which makes 17 in the next.
INSTANTIATE_TEST_SUITE_P(Frames, PhysicsSteps,
                         ::testing::Values(StepCase{0.02, {1, 1, 1, 1, 1, 1}},
                                           StepCase{0.05, {2, 3, 2, 3, 2, 3}},
                                           StepCase{0.01, {0, 1, 0, 1, 0, 1}},
                                           StepCase{1.0 / 60, {0, 1, 1, 1, 1, 1, 0, 1}},
                                           // Capped at 1/3 s: 16 steps, and the rest carries.
                                           StepCase{2.0, {16, 17, 17, 16}}));

TEST(Clock, UnscaledFrameTimeIsCappedAtAThirdOfASecond) {
  Application app;
  app.time().setTimeScale(0.5f);
  // The cap comes before the scale: 2 s is cut to 1/3 s, and half of that is 1/6 s of game time.
  app.step(2.0);
  EXPECT_FLOAT_EQ(app.time().unscaledDeltaTime(), 1.f / 3.f);
  EXPECT_FLOAT_EQ(app.time().deltaTime(), 1.f / 6.f);
  EXPECT_NEAR(app.time().unscaledTime(), 1.0 / 3.0, 1e-6);
  EXPECT_NEAR(app.time().time(), 1.0 / 6.0, 1e-6);
  EXPECT_DOUBLE_EQ(app.time().realtimeSinceStartup(), 2.0);  // real time is not capped
  app.step(0.1);
  // The time cut off by the cap is not made up later; the next frame reports just its own 0.1 s.
  EXPECT_FLOAT_EQ(app.time().unscaledDeltaTime(), 0.1f);
  EXPECT_EQ(app.time().frameCount(), 2u);
}

TEST(Clock, DeltaTimeInsideAPhysicsTickIsTheFixedStep) {
  Application app;
  struct Probe : engine::Component {
    float inPhysics = 0, inFrame = 0;
    void onPhysicsTick() override { inPhysics = app().time().deltaTime(); }
    void onFrameTick() override { inFrame = app().time().deltaTime(); }
  };
  auto& probe = app.scenes().createScene("test").createObject().addComponent<Probe>();
  // This frame is long enough for two physics ticks, and inPhysics keeps the value of the last.
  // The same call then gives the whole frame's time in the frame tick, so shared code can use
  // deltaTime in either hook.
  app.step(0.05);
  EXPECT_FLOAT_EQ(probe.inPhysics, 0.02f);
  EXPECT_FLOAT_EQ(probe.inFrame, 0.05f);
}

}  // namespace
