// Timed routines: when each wait resumes, nesting, and how routines end.

#include "engine/core/routine.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/hook_recorder.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"

namespace {

using engine::Application;
using engine::Routine;
using engine::RoutineHandle;
using test::HookLog;
using Lines = std::vector<std::string>;

/// Sets its flag when destroyed: proves that a routine's frame (and its locals) went away.
struct Guard {
  // Points at a flag in the test's own frame, so the routine has to end before the test function
  // returns.
  bool* destroyed;
  explicit Guard(bool& flag) : destroyed(&flag) {}
  // A copy would set the flag when it died, while the routine's own guard still lived.
  Guard(const Guard&) = delete;
  ~Guard() { *destroyed = true; }
};

/// Hosts the routines under test and logs its frame and late ticks, to place resumes in the frame.
class Host : public test::Recorder {
 public:
  using Recorder::Recorder;
  HookLog* out = nullptr;

  std::string now() const { return std::to_string(app().time().frameCount()); }
  // The tag gives the frame, as in end@2, and its @ is what stepAndRead uses to tell routine notes
  // from hook lines.
  void note(const std::string& what) { out->add(what + "@" + now()); }

  // Each awaited frame is one suspension, so waitFrames(0) runs from begin to end without ever
  // waiting.
  Routine waitFrames(int frames, bool* guardGone = nullptr) {
    std::optional<Guard> guard;
    if (guardGone) guard.emplace(*guardGone);
    note("begin");
    for (int i = 0; i < frames; ++i) co_await engine::nextFrame();
    note("end");
  }
  // The wait is taken by value so that it lives in the routine's frame; a reference to the
  // caller's temporary would dangle once the starting statement ended.
  Routine waitFor(engine::Wait wait) {
    co_await std::move(wait);
    note("resumed");
  }
  Routine inner(bool& guardGone) {
    Guard guard(guardGone);
    note("inner begin");
    co_await engine::nextFrame();
    note("inner end");
  }
  Routine outer(bool& outerGone, bool& innerGone) {
    Guard guard(outerGone);
    note("outer begin");
    // The inner routine begins within the outer's start, and the outer goes on in the same frame
    // in which the inner ends.
    co_await inner(innerGone);
    note("outer after inner");
    co_await engine::nextFrame();
    note("outer end");
  }
  Routine forever(bool& guardGone) {
    Guard guard(guardGone);
    for (;;) {
      co_await engine::nextFrame();
      note("tick");
    }
  }
};

class Routines : public ::testing::Test {
 protected:
  // Members are built in this order and destroyed in reverse: makeHost needs the log and the
  // scene, and the log has to outlive the application, whose hosts point at it.
  HookLog log;
  Application app;
  engine::Scene& scene = app.scenes().createScene("test");
  Host& host = makeHost("host");

  Host& makeHost(std::string who) {
    Host& h = scene.createObject(who).addComponent<Host>(log, who);
    h.out = &log;
    return h;
  }
  /// Steps and keeps only the routine's notes and the host's frame and late ticks.
  Lines stepAndRead(double dt = 0.02) {
    // Throws away what came before the step, such as the notes a routine makes while starting, so
    // a test that wants those reads the log first.
    log.take();
    app.step(dt);
    Lines kept;
    for (auto& line : log.take())
      if (line.find('@') != std::string::npos || line == "host.frame" || line == "host.late")
        kept.push_back(line);
    return kept;
  }
};

TEST_F(Routines, NextFrameResumesAfterTheFrameTicksAndBeforeTheLateTicks) {
  host.startRoutine(host.waitFrames(2));
  EXPECT_EQ(log.take(),
            (Lines{"host.create", "host.enable", "begin@0"}));  // runs to its first wait
  EXPECT_EQ(stepAndRead(), (Lines{"host.frame", "host.late"}));
  // waitFrames(2) suspends twice: the first step just carries it to its second wait, without a
  // note, and the second step finishes it.
  EXPECT_EQ(stepAndRead(), (Lines{"host.frame", "end@2", "host.late"}));
  EXPECT_EQ(app.routines().count(), 0u);
}

TEST_F(Routines, EndOfFrameResumesInTheSameFrameAfterTheLateTicks) {
  app.step(0.02);
  // The step above makes the next frame number 2. Starting from the frame tick puts the wait
  // before that frame's late ticks, so a resume in the same frame can be told from one in the
  // next.
  host.onFrameDo = [&](test::Recorder&) {
    if (app.time().frameCount() == 2) host.startRoutine(host.waitFor(engine::endOfFrame()));
  };
  EXPECT_EQ(stepAndRead(), (Lines{"host.frame", "host.late", "resumed@2"}));
}

TEST_F(Routines, NextPhysicsTickResumesInsideTheNextPhysicsStep) {
  bool inStep = false;
  struct Probe : engine::Component {
    HookLog* out;
    void onPhysicsTick() override {
      out->add("physics@" + std::to_string(app().time().frameCount()));
    }
  };
  scene.createObject("probe").addComponent<Probe>().out = &log;
  app.step(0.01);  // no physics step in this frame
  // The lambda captures nothing, because captures live in the closure object, which is gone after
  // this statement, while the parameters are kept in the routine's frame.
  host.startRoutine([](Host& h, bool& inside) -> Routine {
    co_await engine::nextPhysicsTick();
    inside = h.app().time().inPhysicsStep();
    h.note("resumed");
  }(host, inStep));
  // Two frames of 0.01 s add up to one physics step, run in frame 2 before the frame ticks; the
  // routine resumes after the probe's physics tick but still within the step.
  EXPECT_EQ(stepAndRead(0.01), (Lines{"physics@2", "resumed@2", "host.frame", "host.late"}));
  EXPECT_TRUE(inStep);
}

// Which frame a wait of one second begun at frame 0 resumes in, stepping 0.1 s frames.
struct WaitCase {
  const char* name;
  bool real;
  float timeScale;
  // At 0.1 s a frame, scale 0.5 gains 0.05 s of scaled time per frame, so 1 s takes 1 / 0.05 = 20
  // frames. At scale 0 scaled time stands still, while a real wait still takes 10.
  int resumeFrame;  // 0: not within the frames run
};

void PrintTo(const WaitCase& c, std::ostream* os) {
  *os << c.name;
}

class TimedWaits : public Routines, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(TimedWaits, ResumeOnTheFirstFrameThatReachesTheWakeTime) {
  const WaitCase& c = GetParam();
  app.time().setTimeScale(c.timeScale);
  host.startRoutine(host.waitFor(c.real ? engine::realSeconds(1) : engine::seconds(1)));
  int resumedAt = 0;
  // Stops at the first resume. 30 frames is more than the longest case, 20, and a wait that does
  // not resume leaves resumedAt at 0, which the scaled case at 0 expects.
  for (int frame = 1; frame <= 30 && resumedAt == 0; ++frame)
    for (auto& line : stepAndRead(0.1))
      if (line.starts_with("resumed")) resumedAt = frame;
  EXPECT_EQ(resumedAt, c.resumeFrame);
}

INSTANTIATE_TEST_SUITE_P(Waits, TimedWaits,
                         ::testing::Values(WaitCase{"scaled_at_1", false, 1, 10},
                                           WaitCase{"scaled_at_half", false, 0.5f, 20},
                                           WaitCase{"scaled_at_0", false, 0, 0},
                                           WaitCase{"real_at_0", true, 0, 10},
                                           WaitCase{"real_at_half", true, 0.5f, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Routines, UntilResumesOnTheFirstFrameItsConditionHolds) {
  bool open = true;
  // The condition refers to open itself, so later changes are seen, and open has to outlive the
  // wait.
  host.startRoutine(host.waitFor(engine::until([&] { return open; })));
  // Checked from the next frame on, even when already true.
  EXPECT_EQ(log.take(), (Lines{"host.create", "host.enable"}));
  EXPECT_EQ(stepAndRead(), (Lines{"host.frame", "resumed@1", "host.late"}));

  open = false;
  host.startRoutine(host.waitFor(engine::until([&] { return open; })));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(stepAndRead(), (Lines{"host.frame", "host.late"}));
  open = true;
  EXPECT_EQ(stepAndRead(), (Lines{"host.frame", "resumed@5", "host.late"}));
}

TEST_F(Routines, AnAwaitedRoutineRunsNestedToItsEnd) {
  bool outerGone = false, innerGone = false;
  host.startRoutine(host.outer(outerGone, innerGone));
  EXPECT_EQ(stepAndRead(),
            (Lines{"host.frame", "inner end@1", "outer after inner@1", "host.late"}));
  EXPECT_TRUE(innerGone);  // the inner frame is gone before the outer one goes on
  EXPECT_FALSE(outerGone);
  EXPECT_EQ(stepAndRead(), (Lines{"host.frame", "outer end@2", "host.late"}));
  EXPECT_TRUE(outerGone);
}

TEST_F(Routines, StoppingTheOuterRoutineEndsTheNestedOneToo) {
  bool outerGone = false, innerGone = false;
  RoutineHandle h = host.startRoutine(host.outer(outerGone, innerGone));
  EXPECT_TRUE(app.routines().isRunning(h));
  // Stopping a suspended routine destroys its frame before the call returns, and the nested frame
  // with it, so both guards can be checked at once.
  host.stopRoutine(h);
  EXPECT_TRUE(outerGone);
  EXPECT_TRUE(innerGone);
  EXPECT_FALSE(app.routines().isRunning(h));
  EXPECT_EQ(stepAndRead(), (Lines{"host.frame", "host.late"}));
  host.stopRoutine(h);  // a stale handle is harmless
  host.stopRoutine({});
}

TEST_F(Routines, RoutineEndedWaitsForAnotherRoutine) {
  RoutineHandle first = host.startRoutine(host.waitFrames(3));
  host.startRoutine(host.waitFor(engine::routineEnded(first)));
  for (int i = 0; i < 2; ++i) stepAndRead();
  EXPECT_EQ(stepAndRead(), (Lines{"host.frame", "end@3", "resumed@3", "host.late"}));

  // One that has already ended lets the waiter through at once.
  log.take();
  host.startRoutine(host.waitFor(engine::routineEnded(first)));
  EXPECT_EQ(log.take(), (Lines{"resumed@3"}));
}

TEST_F(Routines, ARoutineEndsWhenItsComponentIsDisabled) {
  bool gone = false;
  host.startRoutine(host.forever(gone));
  EXPECT_EQ(stepAndRead(), (Lines{"host.frame", "tick@1", "host.late"}));
  host.setEnabled(false);
  EXPECT_TRUE(gone);
  EXPECT_EQ(app.routines().count(), 0u);
  host.setEnabled(true);  // routines do not come back with the component
  EXPECT_EQ(stepAndRead(), (Lines{"host.frame", "host.late"}));

  bool secondGone = false;
  host.startRoutine(host.forever(secondGone));
  host.sceneObject().setActive(false);  // the object going inactive does the same
  EXPECT_TRUE(secondGone);
}

TEST_F(Routines, EveryRoutineEndsEvenWhenAnEndingOneStartsAnother) {
  // Ending the first routine runs its locals' destructors, which start a routine elsewhere.
  struct StartsOnExit {
    Host* other;
    bool* otherGone;
    // Adds a routine while the leaver's own are still being ended, so the code that ends them has
    // to cope with the set growing under it.
    ~StartsOnExit() { other->startRoutine(other->forever(*otherGone)); }
  };
  struct Leaver : Host {
    using Host::Host;
    Routine leavesSomethingBehind(Host& other, bool& otherGone) {
      // With the routine suspended at the wait below, this local lives on until the routine's
      // frame is destroyed, which is when disabling the leaver triggers its destructor.
      StartsOnExit onExit{&other, &otherGone};
      co_await engine::nextFrame();
    }
  };
  Leaver& leaver = scene.createObject("leaver").addComponent<Leaver>(log, "leaver");
  leaver.out = &log;
  bool otherGone = false, secondGone = false;
  leaver.startRoutine(leaver.leavesSomethingBehind(host, otherGone));
  leaver.startRoutine(leaver.forever(secondGone));
  leaver.setEnabled(false);
  EXPECT_TRUE(secondGone);
  EXPECT_EQ(app.routines().count(), 1u);  // only the one started on the host
  host.stopAllRoutines();
  EXPECT_TRUE(otherGone);
}

TEST_F(Routines, ARoutineEndsWhenItsComponentIsDestroyed) {
  bool gone = false, immediateGone = false;
  host.startRoutine(host.forever(gone));
  Host& other = makeHost("other");
  other.startRoutine(other.forever(immediateGone));

  app.destroyImmediate(other.sceneObject());
  EXPECT_TRUE(immediateGone);

  app.destroy(host.sceneObject());
  EXPECT_FALSE(gone);  // alive until the end of the frame, routines included
  // Destruction waits for the end of the frame, so the doomed host still gets its frame and late
  // ticks and its routine one more resume.
  EXPECT_EQ(stepAndRead(), (Lines{"host.frame", "tick@1", "host.late"}));
  EXPECT_TRUE(gone);
  EXPECT_EQ(app.routines().count(), 0u);
  EXPECT_TRUE(stepAndRead().empty());
}

TEST_F(Routines, ARoutineMayStopItselfOrDisableItsComponent) {
  struct Self : Host {
    using Host::Host;
    // Filled in after startRoutine returns; the routine reads it after its first wait, by when it
    // is set.
    RoutineHandle handle;
    Routine stopsItself(bool& gone) {
      Guard guard(gone);
      co_await engine::nextFrame();
      stopRoutine(handle);
      note("after stop");  // a routine runs on to its next wait: nothing ends it mid-statement
      co_await engine::nextFrame();
      note("never");
    }
    Routine disablesItsComponent(bool& gone) {
      Guard guard(gone);
      co_await engine::nextFrame();
      setEnabled(false);
      co_await engine::nextFrame();
      note("never");
    }
    // Waits that would go on at once do not carry a stopped routine past them.
    Routine stopsThenAwaits(RoutineHandle ended) {
      co_await engine::nextFrame();
      stopAllRoutines();
      // An ended or empty handle would let this wait through without suspending, so it is the
      // await itself, not a suspension, that has to end a stopped routine.
      co_await engine::routineEnded(ended);
      note("never past an ended routine");
      co_await waitFrames(0);
      note("never past a nested routine");
    }
  };
  Self& self = scene.createObject("self").addComponent<Self>(log, "self");
  self.out = &log;
  bool stopGone = false, disableGone = false;
  self.handle = self.startRoutine(self.stopsItself(stopGone));
  self.startRoutine(self.disablesItsComponent(disableGone));
  Self& quitter = scene.createObject("quitter").addComponent<Self>(log, "quitter");
  quitter.out = &log;
  quitter.startRoutine(quitter.stopsThenAwaits({}));
  Lines seen = stepAndRead();
  EXPECT_EQ(seen, (Lines{"host.frame", "after stop@1", "host.late"}));
  EXPECT_TRUE(stopGone);
  EXPECT_TRUE(disableGone);
  EXPECT_FALSE(self.isActiveAndEnabled());
  EXPECT_EQ(app.routines().count(), 0u);
  self.setEnabled(true);
  for (int i = 0; i < 2; ++i)
    for (auto& line : stepAndRead()) EXPECT_EQ(line.find("never"), std::string::npos) << line;
}

TEST_F(Routines, StartingOnAnInactiveComponentIsRefused) {
  // Keeps the expected error out of the test output; the capture still receives it.
  engine::Log::setEcho(false);
  engine::LogCapture capture;
  host.setEnabled(false);
  bool ran = false;
  // The body would set the flag before any wait, so ran staying false shows that a refused routine
  // is not even begun.
  RoutineHandle h = host.startRoutine([](bool& flag) -> Routine {
    flag = true;
    co_return;
  }(ran));
  engine::Log::setEcho(true);
  EXPECT_FALSE(h);
  EXPECT_FALSE(ran);
  ASSERT_EQ(capture.errors().size(), 1u);
  EXPECT_NE(capture.errors()[0].find("host"), std::string::npos);
  EXPECT_EQ(app.routines().count(), 0u);
}

TEST_F(Routines, AnExceptionEndsItsRoutineWithAnErrorLine) {
  struct Thrower : Host {
    using Host::Host;
    Routine throwsLater(bool& gone) {
      Guard guard(gone);
      co_await engine::nextFrame();
      throw std::runtime_error("the sword broke");
    }
    Routine throwsInside(bool& gone) {
      Guard guard(gone);
      // The exception from the nested routine surfaces here and ends the outer one as well, which
      // is why the note below is not logged.
      co_await throwsLater(gone);
      note("never");
    }
  };
  engine::Log::setEcho(false);
  engine::LogCapture capture;
  Thrower& t = scene.createObject("thrower").addComponent<Thrower>(log, "thrower");
  t.out = &log;
  bool gone = false, nestedGone = false, survivorGone = false;
  t.startRoutine(t.throwsLater(gone));
  t.startRoutine(t.throwsInside(nestedGone));
  t.startRoutine(t.forever(survivorGone));
  bool conditionGone = false;
  t.startRoutine([](bool& gone) -> Routine {
    Guard guard(gone);
    // This throws while the condition is being checked, not from a statement of the routine's own,
    // and still has to end the routine that waits on it.
    co_await engine::until([]() -> bool { throw std::runtime_error("no such enemy"); });
  }(conditionGone));
  EXPECT_EQ(stepAndRead(), (Lines{"host.frame", "tick@1", "host.late"}));
  engine::Log::setEcho(true);
  // One error per routine started, not per frame unwound: throwsLater, throwsInside with its
  // nested call, and the failed condition make 3.
  EXPECT_EQ(capture.errors().size(), 3u);
  EXPECT_TRUE(capture.contains("no such enemy"));
  EXPECT_TRUE(conditionGone);
  EXPECT_TRUE(capture.contains("the sword broke"));
  EXPECT_TRUE(gone);
  EXPECT_TRUE(nestedGone);
  EXPECT_FALSE(survivorGone);  // the others go on
  EXPECT_EQ(app.routines().count(), 1u);
  EXPECT_EQ(stepAndRead(), (Lines{"host.frame", "tick@2", "host.late"}));
  t.stopAllRoutines();  // its guard points into this test's frame
  EXPECT_TRUE(survivorGone);
}

}  // namespace
