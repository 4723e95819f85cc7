// The bindings that drive animations: the show and hide animation record, the active handler
// built on it, the animator parameter controller and the legacy clip controller.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/animation_clip.hpp"
#include "engine/anim/animator.hpp"
#include "engine/anim/animator_controller.hpp"
#include "engine/anim/clip_player.hpp"
#include "engine/assets/asset_database.hpp"
#include "engine/assets/read_context.hpp"
#include "engine/assets/scene_reader.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "game/bindings/active_handler.hpp"
#include "game/bindings/animation_coroutine.hpp"
#include "game/bindings/animation_event_repeater.hpp"
#include "game/bindings/animator_parameter_controller.hpp"
#include "game/bindings/legacy_animation_controller.hpp"
#include "game/variables/bool_variable.hpp"
#include "game/variables/float_variable.hpp"
#include "game/variables/int_variable.hpp"
#include "support/paths.hpp"

namespace common::variables {
namespace {

using engine::anim::AnimationClip;
using engine::anim::Animator;
using engine::anim::AnimatorController;
using engine::anim::ClipPlayer;
using engine::anim::ParameterKind;
using Type = AnimationCoroutine::Type;

// Runs routines for a test, as an owner component would.
class Host : public engine::Component {};

// Calls `action` when enabled (a target whose own components react to being shown).
class OnEnable : public engine::Component {
 public:
  // May be empty: a test adds the component first and sets the action later, and may clear it
  // again.
  std::function<void()> action;
  void onEnable() override {
    if (action) action();
  }
};

// Clip lengths and event times in this fixture are multiples of this step, so 0.3 s takes three
// frames at time scale 1.
constexpr double kDt = 0.1;

class AnimationBindings : public ::testing::Test {
 protected:
  // Builds a clip for the clip player and a small animator graph: "idle", which has no clip, and
  // "open", entered through the trigger of the same name. The objects that use them are left to
  // each test.
  AnimationBindings() {
    engine::Log::setEcho(false);
    door.setName("door_open");
    door.setLength(0.3f);
    // The animator's "open" state raises its events through the repeater.
    open.setName("panel_open");
    open.setLength(0.3f);
    open.addEvent(0.1f, "RepeatAnimationEvent", "openHalf");
    // Placed at the very end of the clip, so the end event arrives three frames after the state is
    // entered.
    open.addEvent(0.3f, "RepeatAnimationEvent", "openEnd");
    controller.addParameter("visible", ParameterKind::Bool);
    controller.addParameter("open", ParameterKind::Trigger);
    // The starting values matter to later tests: speed begins at 1, while hits is given none and
    // reads 0.
    controller.addParameter("speed", ParameterKind::Float, 1);
    controller.addParameter("hits", ParameterKind::Int);
    controller.setDefaultState(controller.addState("idle", nullptr));
    const int openState = controller.addState("open", &open);
    engine::anim::AnimatorTransition toOpen;
    toOpen.to = openState;
    // The leading 1 is the index of the condition's parameter in the order added above: "visible"
    // is 0 and "open" is 1. Adding a parameter before "open" would make the transition listen to
    // the wrong one.
    toOpen.conditions.push_back({1, engine::anim::ConditionMode::True, 0});
    controller.addTransition(toOpen);
  }
  ~AnimationBindings() override { engine::Log::setEcho(true); }

  void frames(int n) {
    for (int i = 0; i < n; ++i) app.step(kDt);
  }

  // "Player" with a clip player holding `door`, "Panel" with an animator and (optionally) a
  // repeater. Made on demand so that each test says what it has.
  ClipPlayer& makeClipPlayer() {
    auto& o = scene.createObject("Player");
    auto& p = o.addComponent<ClipPlayer>();
    // Keeps the clip still until the code under test plays it, so isPlaying() tells who started
    // it.
    p.playAutomatically = false;
    p.clips.push_back(&door);
    return p;
  }
  Animator& makeAnimator(bool withRepeater) {
    auto& o = scene.createObject("Panel");
    auto& a = o.addComponent<Animator>();
    a.setController(&controller);
    // The repeater goes on the animator's own object, where a play looks for it. Without one the
    // field keeps its former value, so a test that reads it after several calls must reset it
    // first.
    if (withRepeater) repeater = &o.addComponent<AnimationEventRepeater>();
    return a;
  }
  // Counts the record's start and finish events.
  void count(AnimationCoroutine& c) {
    // The counters belong to the fixture and add up over every record counted, so loops set them
    // back to 0 per case.
    c.OnStart().addListener([this] { ++started; });
    c.OnFinish().addListener([this] { ++finished; });
  }

  // Declared before app, so it is there while app is built and still there while app is torn down.
  engine::LogCapture log;
  engine::Application app;
  engine::Scene& scene = app.scenes().createScene("bindings");
  // Owns the routines of the tests that play a record directly; stopping one also goes through it.
  Host& host = scene.createObject("Host").addComponent<Host>();
  AnimationClip door;
  AnimationClip open;
  AnimatorController controller;
  AnimationEventRepeater* repeater = nullptr;
  int started = 0;
  int finished = 0;
};

// --- AnimationCoroutine ------------------------------------------------------------------------

TEST_F(AnimationBindings, AnAnimationThatCannotPlayStartsButNeverFinishes) {
  struct Case {
    const char* name;
    std::function<void(AnimationCoroutine&)> setup;
    const char* error;  // empty: none
  };
  const Case cases[] = {
      {"None", [](AnimationCoroutine& c) { c.SetNone(); }, ""},
      {"an unknown type", [](AnimationCoroutine& c) { c.SetType(static_cast<Type>(7)); }, ""},
      {"no clip player", [](AnimationCoroutine& c) { c.SetAnimation(nullptr, "door_open"); },
       "no clip player (_animation)"},
      {"an unknown clip",
       [this](AnimationCoroutine& c) { c.SetAnimation(&makeClipPlayer(), "door_shut"); },
       "has no clip named \"door_shut\""},
      {"no animator",
       [](AnimationCoroutine& c) { c.SetAnimator(nullptr, "visible", true, "", "openEnd"); },
       "no animator (_animator)"},
  };
  // The record is new in each round, so "said once" is measured per record and not per run of the
  // program.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    log.clear();
    started = finished = 0;
    AnimationCoroutine c;
    k.setup(c);
    count(c);
    // Played twice, as a component shown and hidden again would: the problem is said once.
    host.startRoutine(c.Play("Test"));
    // Five frames are 0.5 s, longer than the 0.3 s clip, so a finish that was merely late would be
    // caught.
    frames(5);
    host.startRoutine(c.Play("Test"));
    frames(5);
    // Both plays raise the start event, even those with nothing to play; the finish event stays
    // silent in every case.
    EXPECT_EQ(started, 2);
    EXPECT_EQ(finished, 0);
    const auto errors = log.errors();
    // Tests the first character: an empty string means that the case expects no error.
    if (*k.error) {
      ASSERT_EQ(errors.size(), 1u);
      // rfind with position 0 looks at the start alone, so this checks that the message begins
      // with the name given to Play.
      EXPECT_EQ(errors[0].rfind("Test: ", 0), 0u) << errors[0];
      EXPECT_NE(errors[0].find(k.error), std::string::npos) << errors[0];
    } else {
      EXPECT_TRUE(errors.empty());
    }
  }
}

TEST_F(AnimationBindings, AClipIsWaitedForInScaledGameTime) {
  struct Case {
    float timeScale;
    int framesBeforeTheEnd;  // of 0.1 s
  };
  // A step of 0.1 s at scale 1 uses up 0.3 s in three frames; at scale 0.5 it advances 0.05 s, so
  // the same clip needs six.
  for (const Case k : {Case{1, 3}, Case{0.5f, 6}}) {
    SCOPED_TRACE(k.timeScale);
    finished = 0;
    ClipPlayer& player = makeClipPlayer();
    app.time().setTimeScale(k.timeScale);
    AnimationCoroutine c;
    c.SetAnimation(&player, "door_open");
    count(c);
    host.startRoutine(c.Play());
    EXPECT_TRUE(player.isPlaying("door_open"));
    // Stops one frame short of the end, so that a finish that comes too early fails as surely as
    // one that comes too late.
    frames(k.framesBeforeTheEnd - 1);
    EXPECT_EQ(finished, 0);
    frames(1);
    EXPECT_EQ(finished, 1);
  }
  // A freeze holds it.
  app.time().setTimeScale(0);
  // At scale 0 the ten frames below add no game time, so the wait stays at its beginning although
  // 1 s of steps goes by.
  AnimationCoroutine c;
  c.SetAnimation(&makeClipPlayer(), "door_open");
  count(c);
  finished = 0;
  host.startRoutine(c.Play());
  frames(10);
  EXPECT_EQ(finished, 0);
  EXPECT_TRUE(log.errors().empty());
}

TEST_F(AnimationBindings, AnAnimatorPlayIsDoneOnItsOwnEndEventOnly) {
  Animator& animator = makeAnimator(true);
  AnimationCoroutine c;
  // The arguments are the animator, a bool parameter and the value to give it, a trigger to set,
  // and the event that marks the end. An empty name leaves that part out.
  c.SetAnimator(&animator, "visible", false, "open", "openEnd");
  // Set to the opposite of the authored false, so that the write made by Play can be seen.
  animator.setBool("visible", true);
  count(c);
  host.startRoutine(c.Play());
  EXPECT_FALSE(animator.getBool("visible"));  // the authored value, not simply true
  EXPECT_EQ(c.GetAnimationEventRepeater(), repeater);
  // The trigger set by Play is taken up in this frame, which moves the animator from "idle" to
  // "open"; the state's own time counts from here.
  frames(1);
  EXPECT_EQ(animator.currentStateName(), "open");
  repeater->RepeatAnimationEvent("openend");  // names match exactly
  frames(2);                                  // "openHalf" passed
  EXPECT_EQ(finished, 0);
  EXPECT_FALSE(c.AnimatorIsDone());
  frames(1);  // 0.3 s into the state: "openEnd"
  // The event sets the done flag in the fourth frame, after the routine has already looked. It
  // notices in the fifth, which is why the finish count lags by one frame.
  EXPECT_TRUE(c.AnimatorIsDone());
  EXPECT_EQ(finished, 0);  // the wait looks once per frame
  frames(1);
  EXPECT_EQ(finished, 1);
  // The routine takes its listener off the repeater when it finishes, so repeated plays do not
  // pile up listeners.
  EXPECT_TRUE(repeater->onAnimationEvent.listeners().empty());
}

TEST_F(AnimationBindings, AnAnimatorPlayWithNothingToWaitForFinishesAtOnce) {
  struct Case {
    const char* name;
    bool repeater;
    const char* endEvent;
  };
  const Case cases[] = {{"no repeater", false, "openEnd"}, {"no end event", true, ""}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    finished = 0;
    Animator& animator = makeAnimator(k.repeater);
    AnimationCoroutine c;
    c.SetAnimator(&animator, "", true, "open", k.endEvent);
    count(c);
    host.startRoutine(c.Play());
    // No frame has run: the whole play, finish event included, happens inside startRoutine.
    EXPECT_EQ(finished, 1);
    // Still set, because no step has come along to let the transition consume the trigger.
    EXPECT_TRUE(animator.getBool("open"));
  }
}

TEST_F(AnimationBindings, TheRepeaterIsLookedUpAtEachPlay) {
  auto& panel = scene.createObject("Panel");
  auto& animator = panel.addComponent<Animator>();
  animator.setController(&controller);
  AnimationCoroutine c;
  // Neither a bool nor a trigger is named, so this play does nothing but wait for "openEnd". The
  // animator stays in "idle" and never raises that event by itself.
  c.SetAnimator(&animator, "", true, "", "openEnd");
  count(c);
  host.startRoutine(c.Play());
  // With no repeater on the object there is nothing to wait for, and the first play finishes at
  // once.
  EXPECT_EQ(finished, 1);
  auto& added = panel.addComponent<AnimationEventRepeater>();
  // Same record, same settings: the second play finds the repeater added in between, so the result
  // of the first lookup must not be kept.
  host.startRoutine(c.Play());
  EXPECT_EQ(c.GetAnimationEventRepeater(), &added);
  EXPECT_EQ(finished, 1);  // now it waits
  added.RepeatAnimationEvent("openEnd");
  frames(1);
  EXPECT_EQ(finished, 2);
}

TEST_F(AnimationBindings, AStoppedAnimatorPlayLeavesTheRepeaterAlone) {
  Animator& animator = makeAnimator(true);
  // On the heap so that the listener below can destroy the record in the middle of a raise.
  auto c = std::make_unique<AnimationCoroutine>();
  c->SetAnimator(&animator, "", true, "", "openEnd");
  count(*c);
  // A listener before the routine's own stops it during the raise, which still reaches the
  // routine's handler once; and then the record itself goes.
  engine::RoutineHandle routine;
  // Has to be added before Play, since listeners are called in order and this one must run ahead
  // of the routine's own. It captures the handle by reference, because the handle is assigned only
  // after this line.
  repeater->onAnimationEvent.addListener([&](const std::string&) {
    host.stopRoutine(routine);
    c.reset();
  });
  routine = host.startRoutine(c->Play());
  repeater->RepeatAnimationEvent("openEnd");
  // The one left is the test's own listener. The routine's handler must be gone, as it would
  // otherwise refer to a record that no longer exists.
  EXPECT_EQ(repeater->onAnimationEvent.listeners().size(), 1u);
  frames(2);
  EXPECT_EQ(finished, 0);
}

// --- ActiveHandler -----------------------------------------------------------------------------

class ActiveHandlers : public AnimationBindings {
 protected:
  // The handler sits on its own object; the target starts active.
  ActiveHandler& makeHandler(bool value) {
    // The value is written before the handler exists, so the handler first reads it when it is
    // enabled.
    visible.SetValue(value);
    // An inactive object holds back the enable until the reference, the target and the animations
    // are set. The test then starts the handler by activating the object.
    handlerObject.setActive(false);
    auto& h = handlerObject.addComponent<ActiveHandler>();
    h.reference().SetVariable(&visible);
    h.setTarget(&target);
    return h;
  }
  // Show and hide each play `door` (0.3 s) on the target's clip player.
  void animateBoth(ActiveHandler& h) {
    // Both records share one player and one clip, so a show and a hide each last three frames.
    ClipPlayer& player = makeClipPlayer();
    h.showAnimation().SetAnimation(&player, "door_open");
    h.hideAnimation().SetAnimation(&player, "door_open");
  }

  BoolVariable visible;
  // Kept apart from the target: hiding the target must not disable the handler that has to show it
  // again.
  engine::SceneObject& handlerObject = scene.createObject("Handler");
  engine::SceneObject& target = scene.createObject("Target");
};

TEST_F(ActiveHandlers, EnablingShowsOrHidesAtOnceAndAShowOfNoneNeverFinishes) {
  ActiveHandler& h = makeHandler(true);
  // Starts hidden although the value is true, so that enabling has something to change.
  target.setActive(false);
  count(h.showAnimation());
  handlerObject.setActive(true);
  EXPECT_TRUE(target.activeSelf());
  // No show animation was set. The record of type None still raises its start event, but no
  // finish.
  EXPECT_EQ(started, 1);
  EXPECT_EQ(finished, 0);

  handlerObject.setActive(false);
  // Written while the handler is disabled, so the hide below can come only from the value being
  // read again on enable. With no hide animation the target goes off without a frame.
  visible.SetValue(false);
  handlerObject.setActive(true);
  EXPECT_FALSE(target.activeSelf());
}

TEST_F(ActiveHandlers, TheTargetFollowsAroundItsAnimations) {
  struct Case {
    const char* name;
    std::vector<bool> writes;  // one per step of 0.1 s, from true at enable
    bool activeAfterThem;
    bool activeInTheEnd;
  };
  // In the second case the show at 0.2 s cuts off the hide begun at 0.1 s, which would otherwise
  // have turned the target off at 0.4 s. In the third, writing true again changes nothing, and the
  // hide at 0.2 s interrupts the show begun on enable.
  const Case cases[] = {
      {"a hide deactivates after its animation", {false}, true, false},
      {"a show interrupting a hide leaves it active", {false, true}, true, true},
      {"a hide interrupting a show deactivates after the hide", {true, false}, true, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ActiveHandler& h = makeHandler(true);
    animateBoth(h);
    handlerObject.setActive(true);
    for (bool v : k.writes) {
      frames(1);
      visible.SetValue(v);
    }
    // The last write started its animation at this moment: 0.2 s later a hide is still running and
    // the target is on; after two more frames, at 0.4 s, it is over.
    frames(2);  // within the last animation's 0.3 s
    EXPECT_EQ(target.activeSelf(), k.activeAfterThem);
    frames(2);
    EXPECT_EQ(target.activeSelf(), k.activeInTheEnd);
    // The next round adds a new handler to the same object, so the old one has to go now rather
    // than at a later step, or both would drive the target.
    app.destroyImmediate(h);
  }
}

TEST_F(ActiveHandlers, DisablingDuringAHideLeavesTheTargetActive) {
  ActiveHandler& h = makeHandler(true);
  animateBoth(h);
  handlerObject.setActive(true);
  visible.SetValue(false);
  frames(1);
  // Stops the hide 0.1 s into its 0.3 s. Turning the target off is the last part of that routine,
  // so the second of frames below never reaches it.
  h.setEnabled(false);
  frames(10);
  EXPECT_TRUE(target.activeSelf());
}

TEST_F(ActiveHandlers, AHideWhoseAnimationCannotPlayStillHides) {
  struct Case {
    const char* name;
    std::function<void(AnimationCoroutine&)> setup;
    // How many lines the log should hold: a missing component is reported, a repeater lost during
    // the wait is not.
    std::size_t errors;
  };
  const Case cases[] = {
      {"no clip player", [](AnimationCoroutine& c) { c.SetAnimation(nullptr, "door_open"); }, 1},
      {"no animator", [](AnimationCoroutine& c) { c.SetAnimator(nullptr, "", true, "", "x"); }, 1},
      // The end event can no longer come once the repeater is gone.
      {"the repeater destroyed during the wait",
       [this](AnimationCoroutine& c) {
         c.SetAnimator(&makeAnimator(true), "", true, "", "openEnd");
       },
       0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    log.clear();
    // Also serves as a marker: only the third case's setup creates a repeater, and the check
    // further down uses that to choose the extra steps. It must be cleared before setup runs.
    repeater = nullptr;
    // The round before ended with the target hidden.
    target.setActive(true);
    ActiveHandler& h = makeHandler(true);
    k.setup(h.hideAnimation());
    handlerObject.setActive(true);
    visible.SetValue(false);
    if (repeater) {
      frames(1);
      // The routine is waiting for an event that the idle animator will not raise, so the target
      // is still on.
      EXPECT_TRUE(target.activeSelf());
      // Removes what the wait depends on. The hide must treat this as the end and still turn the
      // target off.
      app.destroy(*repeater);
    }
    frames(2);
    EXPECT_FALSE(target.activeSelf());
    EXPECT_EQ(log.errors().size(), k.errors);
    app.destroyImmediate(h);
  }
}

TEST_F(ActiveHandlers, AChangeMadeWhileTheTargetIsShownWins) {
  // The target's own component hides it again as it is shown.
  auto& flip = target.addComponent<OnEnable>();
  // Runs inside the handler's own activation of the target, so the hide it causes starts before
  // the show has got past that call.
  flip.action = [&] { visible.SetValue(false); };
  // Turned off so that enabling the handler has to activate it, which sets off the action.
  target.setActive(false);
  ActiveHandler& h = makeHandler(true);
  animateBoth(h);
  count(h.showAnimation());
  handlerObject.setActive(true);
  // On returning from the activation, the outer show finds that a newer change has taken over and
  // stops before playing its animation.
  EXPECT_EQ(started, 0);  // the show went no further than activating
  frames(2);
  // Two frames into the three-frame hide, so the target has not been turned off yet.
  EXPECT_TRUE(target.activeSelf());
  // The hide is the routine running: a show now stops it.
  flip.action = nullptr;
  visible.SetValue(true);
  // Well past the moment at which the interrupted hide would have turned the target off.
  frames(5);
  EXPECT_TRUE(target.activeSelf());
  EXPECT_EQ(started, 1);
}

// --- AnimatorParameterController ---------------------------------------------------------------

class ParameterControllers : public AnimationBindings {
 protected:
  using Controller = AnimatorParameterController;
  // Runs after the base class is built, so the scene and the controller graph are ready. These
  // tests wait for no animation event, hence no repeater.
  ParameterControllers() : animator(makeAnimator(false)) {}

  Controller& makeController(Animator* a) {
    // As with the active handler, the object is off while the controller is filled in, so the
    // first enable sees the complete list.
    object.setActive(false);
    auto& c = object.addComponent<Controller>();
    c.setAnimator(a);
    // The type of the reference decides which kind of animator parameter is written. The names
    // must match those added in the base fixture.
    c.parameters().emplace_back("visible", BoolReference(&visibleVar));
    c.parameters().emplace_back("speed", FloatReference(&speedVar));
    c.parameters().emplace_back("hits", IntReference(&hitsVar));
    return c;
  }
  void expectAnimator(bool visible, float speed, int hits) {
    EXPECT_EQ(animator.getBool("visible"), visible);
    EXPECT_EQ(animator.getFloat("speed"), speed);
    EXPECT_EQ(animator.getInteger("hits"), hits);
  }

  Animator& animator;
  engine::SceneObject& object = scene.createObject("Controller");
  BoolVariable visibleVar;
  FloatVariable speedVar;
  IntVariable hitsVar;
};

TEST_F(ParameterControllers, EnablingBringsTheAnimatorInLineAndChangesFollow) {
  Controller& c = makeController(&animator);
  visibleVar.SetValue(true);
  speedVar.SetValue(2.5f);
  hitsVar.SetValue(3);
  // The variables already hold new values, yet the animator shows its defaults: nothing is written
  // before the enable.
  expectAnimator(false, 1, 0);
  object.setActive(true);
  expectAnimator(true, 2.5f, 3);
  hitsVar.SetValue(4);
  speedVar.SetValue(0.5f);
  // No step in between: a change is passed on within SetValue, whatever the order of the writes.
  expectAnimator(true, 0.5f, 4);

  // Nothing gets through while disabled; enabling again catches up.
  c.setEnabled(false);
  visibleVar.SetValue(false);
  hitsVar.SetValue(9);
  expectAnimator(true, 0.5f, 4);
  c.setEnabled(true);
  // The two missed writes arrive together on enable, while speed keeps 0.5 because its variable
  // did not change.
  expectAnimator(false, 0.5f, 9);

  // Each enable subscribes each reference once, whatever came before.
  c.setEnabled(false);
  c.setEnabled(true);
  for (Controller::Parameter& p : c.parameters()) {
    // All three references of a parameter are subscribed, including the two its kind does not use.
    // A size of 1 after several enables shows that disabling removes the subscription; otherwise
    // the count would grow with each enable.
    EXPECT_EQ(p.boolValue().EventValueChanged().size(), 1u);
    EXPECT_EQ(p.floatValue().EventValueChanged().size(), 1u);
    EXPECT_EQ(p.intValue().EventValueChanged().size(), 1u);
  }
  EXPECT_TRUE(log.errors().empty());
}

TEST_F(ParameterControllers, AuthoringMistakesAreSaidOnceAndTheRestWorks) {
  Controller& c = makeController(&animator);
  c.parameters().emplace_back("missing", BoolReference(true));
  // A second entry for a name that is already bound correctly above, so the fault lies in its kind
  // and not in its name.
  c.parameters().emplace_back("visible", IntReference(1));  // a bool driven as an int
  object.setActive(true);
  c.setEnabled(false);
  c.setEnabled(true);
  const auto errors = log.errors();
  // Two faulty entries and two enables give two lines, not four. They come in the order of the
  // parameter list, which the indices below rely on.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("has no bool parameter \"missing\""), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("has no int parameter \"visible\""), std::string::npos) << errors[1];
  // The sound entry still follows its variable, even though two others in the same list failed.
  hitsVar.SetValue(2);
  EXPECT_EQ(animator.getInteger("hits"), 2);

  // Without an animator: one line, and changes go nowhere.
  log.clear();
  auto& other = scene.createObject("Other").addComponent<Controller>();
  // This object is active from the start, so the component is switched off by hand while it gets
  // its parameter.
  other.setEnabled(false);
  other.parameters().emplace_back("hits", IntReference(&hitsVar));
  other.setEnabled(true);
  other.setEnabled(false);
  other.setEnabled(true);
  hitsVar.SetValue(5);
  ASSERT_EQ(log.errors().size(), 1u);
  EXPECT_NE(log.errors()[0].find("no animator"), std::string::npos);
}

// --- LegacyAnimationController -----------------------------------------------------------------

class LegacyControllers : public AnimationBindings {
 protected:
  LegacyAnimationController& makeController(ClipPlayer* player) {
    // Off until the caller has set the offset and pause options, since these are read on enable.
    // The player may be null.
    object.setActive(false);
    auto& c = object.addComponent<LegacyAnimationController>();
    c.setAnimation(player);
    return c;
  }
  engine::SceneObject& object = scene.createObject("Prop");
};

TEST_F(LegacyControllers, EnablingRestartsTheDefaultClipFromItsOffset) {
  struct Case {
    bool playAutomatically;
    float offset;
    bool playing;
    float time;
  };
  // With automatic play on, the clip starts at 0.2 s. With it off, the same offset is ignored:
  // nothing plays and the time stays 0.
  for (const Case k : {Case{true, 0.2f, true, 0.2f}, Case{false, 0.2f, false, 0}}) {
    SCOPED_TRACE(k.playAutomatically);
    ClipPlayer& player = makeClipPlayer();
    player.clip = &door;
    // Imitates a clip left paused; enabling must put the speed back to 1 whether or not it also
    // starts the clip.
    player.defaultState()->speed = 0;
    LegacyAnimationController& c = makeController(&player);
    c.setOffset(k.playAutomatically, k.offset);
    object.setActive(true);
    EXPECT_EQ(player.defaultState()->speed, 1.f);
    EXPECT_EQ(player.isPlaying("door_open"), k.playing);
    EXPECT_FLOAT_EQ(player.defaultState()->time, k.time);
    // Clears the object for the next round, which adds another controller to it.
    app.destroyImmediate(c);
  }
}

TEST_F(LegacyControllers, APauseHoldsTheClipUntilTheNextEnable) {
  for (bool canBePaused : {true, false}) {
    SCOPED_TRACE(canBePaused);
    ClipPlayer& player = makeClipPlayer();
    player.clip = &door;
    LegacyAnimationController& c = makeController(&player);
    c.setOffset(true, 0);
    c.setCanBePaused(canBePaused);
    object.setActive(true);
    frames(1);
    c.PauseAnimation();
    frames(1);
    // One frame before the pause and one after: a pause that takes hold leaves the clip at 0.1 s,
    // one that is refused lets it run on to 0.2 s. The tolerance covers the rounding of added
    // steps.
    EXPECT_NEAR(player.defaultState()->time, canBePaused ? 0.1f : 0.2f, 1e-5f);
    object.setActive(false);
    object.setActive(true);
    // Switching the object off and on lifts the pause; in the other round the speed was 1 all
    // along.
    EXPECT_EQ(player.defaultState()->speed, 1.f);
    app.destroyImmediate(c);
  }
}

TEST_F(LegacyControllers, AMissingClipIsSaidOnceAndNothingBreaks) {
  ClipPlayer& empty = makeClipPlayer();  // clips, but no default one
  // The cast is needed because a plain nullptr has another type than &empty, and the list's
  // element type could not be deduced.
  for (ClipPlayer* player : {static_cast<ClipPlayer*>(nullptr), &empty}) {
    log.clear();
    LegacyAnimationController& c = makeController(player);
    // Automatic play is on, so both enables try to start the missing clip, and the pause between
    // them needs it too. These three attempts must leave a single line in the log.
    c.setOffset(true, 0.1f);
    object.setActive(true);
    c.PauseAnimation();
    object.setActive(false);
    object.setActive(true);
    EXPECT_EQ(log.errors().size(), 1u);
    EXPECT_FALSE(empty.isPlaying());
    app.destroyImmediate(c);
  }
}

// --- Content -----------------------------------------------------------------------------------

TEST_F(AnimationBindings, TheComponentsAreAuthoredInSceneFiles) {
  auto& assets = app.subsystem<engine::AssetDatabase>();
  assets.setContentDir(testsupport::contentDir());
  // The fighter waits, inactive, for its controller.
  const auto document = engine::Json::parse(R"({"objects": [
    {"id": 1, "name": "Fighter", "active": false, "components": [
      {"type": "Animator"},
      {"type": "AnimationEventRepeater"},
      {"type": "ClipPlayer", "clip": "assets/anim/fighter_walk", "playAutomatically": false},
      {"type": "LegacyAnimationController", "_animation": {"object": 1, "component": "ClipPlayer"},
       "_playOffsetAnimationAutomatically": true, "_offset": 0.25, "_canBePaused": false},
      {"type": "AnimatorParameterController",
       "_animator": {"object": 1, "component": "Animator"},
       "_parameters": [{"_parameterName": "speed", "_type": "Float",
                        "_floatValue": {"_value": 1.5}},
                       {"_parameterName": "hits", "_type": 2, "_intValue": {"_value": 2}}]}]},
    {"id": 2, "name": "Blade", "parent": 1},
    {"id": 3, "name": "Banner", "active": false},
    {"id": 4, "name": "Switch", "components": [
      {"type": "ActiveHandler", "_reference": {"_value": false}, "_target": {"object": 3},
       "_showAnimation": {"_type": "Animator", "_animator": {"object": 1, "component": "Animator"},
                          "_animatorTrigger": "open", "_animatorFinishedEventName": "openEnd"},
       "_hideAnimation": {"_type": "Animation",
                          "_animation": {"object": 1, "component": "ClipPlayer"},
                          "_animationName": "fighter_walk"}}]}
  ]})");
  engine::ReadContext ctx("content/scenes/test.scene.json", &assets);
  engine::readSceneObjects(scene, document, ctx);
  EXPECT_TRUE(log.errors().empty());
  // The second argument includes inactive objects, which the fighter still is.
  engine::SceneObject* fighter = scene.findObject("Fighter", true);
  ASSERT_NE(fighter, nullptr);
  auto* animator = fighter->getComponent<Animator>();
  // Must come before the activation: the parameter controller writes its values on enable, and the
  // animator needs the parameters by then.
  animator->setController(&controller);
  fighter->setActive(true);
  EXPECT_EQ(animator->getFloat("speed"), 1.5f);
  EXPECT_EQ(animator->getInteger("hits"), 2);
  auto* player = fighter->getComponent<ClipPlayer>();
  // The file turns the player's own automatic play off, so it is the legacy controller that
  // started the clip, at its offset of 0.25 s.
  EXPECT_TRUE(player->isPlaying("fighter_walk"));
  EXPECT_FLOAT_EQ(player->defaultState()->time, 0.25f);

  // The switch shows the banner and waits for the animator's "open" to end.
  auto* handler = scene.findObject("Switch")->getComponent<ActiveHandler>();
  engine::SceneObject* banner = scene.findObject("Banner", true);
  handler->showAnimation().OnFinish().addListener([this] { ++finished; });
  // The handler's reference holds a plain value rather than a variable, and is written through the
  // handler itself.
  handler->SetValue(true);
  EXPECT_TRUE(banner->activeSelf());
  // The first frame enters "open" and the next two bring it to 0.2 s. The end event comes in the
  // fourth frame and the wait sees it in the fifth, hence three frames here and two more below.
  frames(3);
  EXPECT_EQ(animator->currentStateName(), "open");
  EXPECT_EQ(finished, 0);
  frames(2);
  EXPECT_EQ(finished, 1);
  EXPECT_TRUE(log.errors().empty());
}

}  // namespace
}  // namespace common::variables
