// The animator on the shipped fighter controller: parameters by key, transitions on triggers,
// bools, ints and exit times, blends, clip curves on children, events, and what it ignores.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "anim/anim_fixture.hpp"
#include "engine/anim/clip_player.hpp"
#include "engine/assets/scene_reader.hpp"
#include "engine/tween/shortcuts.hpp"

namespace {

using engine::anim::Animator;
using engine::anim::ParameterKind;
using test::AnimTest;
using Received = std::vector<std::pair<std::uint64_t, std::string>>;

// The expected numbers pass INT32_MAX, so they are cast to the signed type that `hash` returns.
// The parameter calls below take either a name or its hash, so both ways have to agree.
TEST(AnimatorHash, IsFnv1aAndTheSameAtCompileTimeAndRunTime) {
  static_assert(Animator::hash("") == static_cast<std::int32_t>(0x811c9dc5u));
  static_assert(Animator::hash("a") == static_cast<std::int32_t>(0xe40c292cu));
  EXPECT_EQ(Animator::hash("foobar"), static_cast<std::int32_t>(0xbf9cf968u));
  const std::string runtime = "slash1";
  EXPECT_EQ(Animator::hash(runtime), Animator::hash("slash1"));
  EXPECT_NE(Animator::hash("slash1"), Animator::hash("slash2"));
}

class Animators : public AnimTest {};

TEST_F(Animators, TheShippedControllerLoadsCleanAndListsItsParameters) {
  Animator& animator = makeFighter();
  EXPECT_TRUE(log.errors().empty());
  struct Expected {
    const char* name;
    ParameterKind kind;
  };
  // Kept in the controller's order, because `parameter(i)` is read by index below; reordering the
  // parameters in the content means reordering this table.
  const Expected expected[] = {{"walk", ParameterKind::Bool},
                               {"walkSpd", ParameterKind::Float},
                               {"slash", ParameterKind::Trigger},
                               {"knockback", ParameterKind::Trigger},
                               {"hits", ParameterKind::Int}};
  ASSERT_EQ(animator.parameterCount(), 5);
  for (int i = 0; i < 5; ++i) {
    const engine::anim::AnimatorParameter* p = animator.parameter(i);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->name, expected[i].name);
    EXPECT_EQ(p->kind, expected[i].kind);
    EXPECT_EQ(p->hash, Animator::hash(expected[i].name));
  }
  EXPECT_EQ(animator.parameter(5), nullptr);
  EXPECT_EQ(animator.getFloat("walkSpd"), 1.f);
  EXPECT_EQ(animator.currentStateName(), "idle");
  frames(3);
  EXPECT_TRUE(log.errors().empty());
}

TEST_F(Animators, ATriggerFiresATransitionWhoseClipMovesAChildAndRaisesEvents) {
  Animator& animator = makeFighter();
  std::vector<std::string> started;
  // Added before the first frame, since the start of "idle" is itself expected as the first entry
  // of `started`.
  animator.stateStarted.add([&](const std::string& s) { started.push_back(s); });
  frames(2);
  animator.setTrigger(Animator::hash("slash"));
  // A trigger reads as true through `getBool` while it waits, and as false once a transition has
  // taken it.
  EXPECT_TRUE(animator.getBool("slash"));
  frames(1);  // frame 3: the trigger is taken, the slash starts at its first key
  EXPECT_EQ(animator.currentStateName(), "slash");
  EXPECT_FALSE(animator.getBool("slash"));  // consumed
  EXPECT_EQ(blade->transform().localPosition().x, 0.f);
  EXPECT_NEAR(blade->transform().localEulerAngles().z, 90.f, 1e-3f);
  EXPECT_TRUE(trail->activeSelf());
  EXPECT_EQ(sink->received, (Received{{3, "slashStart"}}));
  frames(3);  // 0.15 s in: the blade is out
  EXPECT_NEAR(blade->transform().localPosition().x, 1.f, 1e-4f);
  EXPECT_EQ(sink->received.back(), (std::pair<std::uint64_t, std::string>{6, "slashHit"}));
  frames(3);  // 0.30 s: the end, and the exit-time transition back to idle begins
  EXPECT_FALSE(trail->activeSelf());
  EXPECT_EQ(sink->received.back(), (std::pair<std::uint64_t, std::string>{9, "slashEnd"}));
  EXPECT_TRUE(animator.isInTransition());
  EXPECT_EQ(animator.nextStateName(), "idle");
  frames(2);  // the 0.1 s blend
  EXPECT_FALSE(animator.isInTransition());
  EXPECT_EQ(animator.currentStateName(), "idle");
  EXPECT_EQ(sink->names(), (std::vector<std::string>{"slashStart", "slashHit", "slashEnd"}));
  EXPECT_EQ(started, (std::vector<std::string>{"idle", "slash", "idle"}));
}

TEST_F(Animators, ABoolBlendsIntoAStateWhoseSpeedFollowsAFloat) {
  struct Case {
    float walkSpeed;
    std::uint64_t stepOnFrame;  // frames after setting walk
  };
  // Taking the walk clip to stand at 0 on frame start + 1, speed 1 puts it at 0.2 s on start + 5
  // and 0.25 s on start + 6, while speed 2 gives 0.2 s on start + 3 and 0.3 s on start + 4. An
  // event after 0.2 s and by 0.25 s therefore falls on frames 6 and 4.
  for (const Case& c : {Case{1, 6}, Case{2, 4}}) {
    SCOPED_TRACE(c.walkSpeed);
    Animator& animator = makeFighter();
    frames(1);
    const std::uint64_t start = frame();
    animator.setFloat("walkSpd", c.walkSpeed);
    animator.setBool("walk", true);
    frames(1);
    EXPECT_TRUE(animator.isInTransition());
    EXPECT_EQ(animator.currentStateName(), "idle");
    frames(2);
    EXPECT_EQ(animator.currentStateName(), "walk");
    // Seven frames will then have run since `start`, past both expected step frames. Just the
    // first event is compared, so a further step at the higher speed does no harm.
    frames(4);
    ASSERT_FALSE(sink->received.empty());
    EXPECT_EQ(sink->received.front(),
              (std::pair<std::uint64_t, std::string>{start + c.stepOnFrame, "step"}));
    animator.setBool("walk", false);
    frames(3);
    EXPECT_EQ(animator.currentStateName(), "idle");
    // Removes this fighter before the next pass builds another in the same scene. The fixture's
    // pointers are stale until `makeFighter` sets them again, so nothing after the loop may use
    // them.
    app.destroyImmediate(*fighter);
  }
}

TEST_F(Animators, AnAnyStateTriggerRestartsItsStateAndAnIntConditionLeavesIt) {
  Animator& animator = makeFighter();
  frames(1);
  animator.setTrigger("knockback");
  frames(1);
  // One frame is enough to read the new name, so this transition has no blend to wait for, unlike
  // idle to walk, which still names "idle" after its first frame.
  EXPECT_EQ(animator.currentStateName(), "knockback");
  EXPECT_FLOAT_EQ(fighter->transform().localScale().x, 1.2f);
  EXPECT_FLOAT_EQ(color->value.r, 1.f);  // the body's colour, through the colour hook
  EXPECT_FLOAT_EQ(color->value.g, 0.2f);
  frames(2);
  EXPECT_NEAR(color->value.g, 0.5f, 1e-5f);
  // The state is already "knockback", so its name cannot show a restart. The scale being back at
  // the clip's first value, 1.2, does.
  animator.setTrigger("knockback");
  frames(1);
  EXPECT_EQ(animator.currentStateName(), "knockback");
  EXPECT_FLOAT_EQ(fighter->transform().localScale().x, 1.2f);  // restarted
  animator.setInteger("hits", 3);
  frames(1);
  EXPECT_EQ(animator.currentStateName(), "down");
}

TEST_F(Animators, AParameterTheControllerLacksLogsNothingAndChangesNothing) {
  Animator& animator = makeFighter();
  frames(1);
  // Drops whatever loading logged, so the closing check on `lines`, which is not limited to
  // errors, covers just the calls below.
  log.clear();
  animator.setBool("nope", true);
  animator.setFloat("walk", 3);       // a bool, not a float
  animator.setInteger("walkSpd", 3);  // a float, not an int
  animator.setTrigger("walk");        // not a trigger
  animator.resetTrigger("nope");
  animator.setBool(Animator::hash("ghost"), true);
  EXPECT_FALSE(animator.getBool("nope"));
  EXPECT_EQ(animator.getInteger("nope"), 0);
  // `walk` was the target of a float write and a trigger write. Still false, and with the fighter
  // still idle after three frames, it shows that a mismatched kind writes nothing.
  EXPECT_FALSE(animator.getBool("walk"));
  EXPECT_EQ(animator.getFloat("walkSpd"), 1.f);
  EXPECT_FALSE(animator.hasParameter(Animator::hash("ghost")));
  frames(3);
  EXPECT_EQ(animator.currentStateName(), "idle");
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(Animators, PlaySwitchesAtOnceAndAnUnknownStateChangesNothing) {
  Animator& animator = makeFighter();
  frames(1);
  // The second argument is a fraction of the clip: 0.5 of the 0.3 s slash is 0.15 s. The switch
  // happens inside the call, before any frame runs.
  EXPECT_TRUE(animator.play("slash", 0.5f));
  EXPECT_EQ(animator.currentStateName(), "slash");
  EXPECT_NEAR(animator.currentStateTime(), 0.15f, 1e-6f);
  frames(1);
  EXPECT_EQ(sink->names(), (std::vector<std::string>{"slashHit"}));  // from 0.15 on
  EXPECT_FALSE(animator.play("fly"));
  EXPECT_EQ(animator.currentStateName(), "slash");
  ASSERT_EQ(log.errors().size(), 1u);
  EXPECT_NE(log.errors()[0].find("no state named \"fly\""), std::string::npos);
  EXPECT_TRUE(animator.crossFade("walk", 0.2f));
  EXPECT_TRUE(animator.isInTransition());
  frames(4);
  EXPECT_EQ(animator.currentStateName(), "walk");
}

TEST_F(Animators, ThePoseIsWrittenAfterTheTweensAndBeforeTheLateTicks) {
  class LateReader : public engine::Component {
   public:
    engine::Transform* blade = nullptr;
    float seen = -1;
    void onLateTick() override { seen = blade->localPosition().x; }
  };
  Animator& animator = makeFighter();
  auto& reader = fighter->addComponent<LateReader>();
  reader.blade = &blade->transform();
  animator.play("slash");
  engine::tween::localPositionX(blade->transform(), 5, 1);  // loses to the clip
  frames(4);                                                // 0.2 s into the slash
  // The blade goes from 1 at 0.15 s to 0.5 at 0.3 s. At 0.2 s a third of that way is done, so x is
  // 1 - 0.5 / 3, about 0.833.
  const float clip = 1 - (0.05f / 0.15f) * 0.5f;
  EXPECT_NEAR(blade->transform().localPosition().x, clip, 1e-4f);
  // Equal to the final pose, so the late tick ran after the animator wrote; an earlier read would
  // have given the tween's value or the previous frame's pose.
  EXPECT_NEAR(reader.seen, clip, 1e-4f);
}

TEST_F(Animators, ADisabledAnimatorStandsAndKeepsItsStateAndADestroyedChildIsLeftAlone) {
  Animator& animator = makeFighter();
  animator.play("slash");
  frames(2);
  // Two frames brought the state to 0.1 s. Five disabled frames add nothing, and the next enabled
  // one goes on to 0.15 s rather than starting over.
  animator.setEnabled(false);
  frames(5);
  EXPECT_NEAR(animator.currentStateTime(), 0.1f, 1e-5f);
  animator.setEnabled(true);
  frames(1);
  EXPECT_NEAR(animator.currentStateTime(), 0.15f, 1e-5f);
  app.destroy(*blade);  // the curves on it and on its trail now have nothing to write to
  // The slash has 0.15 s left, three frames, and its blend to idle takes two more, so ten are
  // ample.
  frames(10);
  EXPECT_EQ(animator.currentStateName(), "idle");
}

TEST_F(Animators, AnimatorsRunOnTheUnscaledClockWhenAskedTo) {
  Animator& animator = makeFighter();
  animator.unscaledTime = true;
  animator.play("slash");
  // With the scale at 0 the scaled clock stands still, so the 0.1 s reached in two frames has to
  // come from the unscaled one.
  app.time().setTimeScale(0);
  frames(2);
  EXPECT_NEAR(animator.currentStateTime(), 0.1f, 1e-5f);
}

TEST_F(Animators, AnimatorsAndClipPlayersAreAuthoredInSceneFiles) {
  const auto document = engine::Json::parse(R"({"objects": [
    {"id": 1, "name": "Fighter", "components": [
      {"type": "Animator", "controller": "assets/anim/fighter_controller", "speed": 2},
      {"type": "TestEventSink"}]},
    {"id": 2, "name": "Blade", "parent": 1},
    {"id": 3, "name": "Trail", "parent": 2},
    {"id": 4, "name": "Flag", "components": [
      {"type": "ClipPlayer", "clip": "assets/anim/fighter_walk",
       "clips": ["assets/anim/fighter_slash"], "unscaledTime": true}]}
  ]})");
  engine::ReadContext ctx("content/scenes/test.scene.json", &assets);
  engine::readSceneObjects(scene, document, ctx);
  EXPECT_TRUE(log.errors().empty());
  // `makeFighter` is not used here, so the fixture's pointers are null and the objects are looked
  // up by name.
  engine::SceneObject* f = scene.findObject("Fighter");
  ASSERT_NE(f, nullptr);
  auto* animator = f->getComponent<Animator>();
  ASSERT_NE(animator, nullptr);
  EXPECT_EQ(animator->speed, 2.f);
  auto* player = scene.findObject("Flag")->getComponent<engine::anim::ClipPlayer>();
  ASSERT_NE(player, nullptr);
  EXPECT_TRUE(player->isPlaying("fighter_walk"));  // the default clip plays by itself
  EXPECT_FLOAT_EQ(player->length("fighter_slash"), 0.3f);
  animator->setTrigger("slash");
  frames(1);
  EXPECT_EQ(animator->currentStateName(), "slash");
  frames(3);  // twice as fast: 0.3 s of clip
  // At speed 2 each frame covers 0.1 s of the clip, so the hit at 0.15 s lies between two frames;
  // events are raised when passed, not just when landed on.
  EXPECT_EQ(f->getComponent<test::EventSink>()->names(),
            (std::vector<std::string>{"slashStart", "slashHit", "slashEnd"}));
}

}  // namespace
