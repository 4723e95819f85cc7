// Animation content that is partly wrong, and the legacy clip player.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "anim/anim_fixture.hpp"
#include "engine/anim/clip_player.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using engine::anim::AnimationClip;
using engine::anim::Animator;
using engine::anim::AnimatorController;
using engine::anim::ClipPlayer;
using test::AnimTest;

// A content folder of its own, removed afterwards.
class BadContent : public AnimTest {
 protected:
  // The base constructor has already pointed `assets` at the shipped content, and `content_` is
  // built before this body runs, so the folder is replaced before a test loads anything.
  BadContent() {
    fs::create_directories(content_ / "assets/anim");
    assets.setContentDir(content_.dir());
  }
  void write(const std::string& name, const std::string& text) {
    content_.write("assets/anim/" + name, text);
  }
  // As a member of the derived class it is destroyed before the base's `app`, so it no longer
  // exists by the time the application shuts down.
  const testsupport::TempContent content_{"anim"};
};

// Both parts must be in the same line: `a` gives the place in the file or hierarchy, `b` the
// complaint, so a message attached to the wrong entry does not count.
bool hasError(const std::vector<std::string>& errors, const std::string& a, const std::string& b) {
  for (const std::string& e : errors)
    if (e.find(a) != std::string::npos && e.find(b) != std::string::npos) return true;
  return false;
}

TEST_F(BadContent, EachMistakeIsOneErrorLineAndTheRestLoads) {
  // Four entries are wrong, each in its own way: an unknown kind, a target state that does not
  // exist, an undeclared parameter, and a comparison a Bool cannot take. The first transition is
  // correct and must survive.
  write("bad_controller.json", R"({
    "type": "AnimatorController",
    "parameters": [{"name": "go", "kind": "Bool"}, {"name": "oops", "kind": "Boolean"}],
    "states": [{"name": "a", "clip": "assets/anim/bad_clip"}, {"name": "b"}],
    "transitions": [
      {"from": "a", "to": "b", "conditions": [{"parameter": "go", "mode": "True"}]},
      {"from": "a", "to": "missing", "conditions": [{"parameter": "go"}]},
      {"from": "b", "to": "a", "conditions": [{"parameter": "gone"}]},
      {"from": "b", "to": "a", "conditions": [{"parameter": "go", "mode": "Greater"}]}
    ]})");
  // Two entries are wrong on their own: the misspelt property and the event at 2 s in a 1 s clip.
  // The path "Nowhere/Deep" is no load error, because the clip is read without the hierarchy it
  // will animate, so its curve is kept.
  write("bad_clip.json", R"({
    "type": "AnimationClip", "length": 1, "loop": true,
    "curves": [
      {"path": "Blade", "property": "localPosition.x", "keys": [[0, 0], [1, 1]]},
      {"path": "Blade", "property": "localPositon.y", "keys": [[0, 0], [1, 1]]},
      {"path": "Nowhere/Deep", "property": "localScale.x", "keys": [[0, 1], [1, 2]]}
    ],
    "events": [{"time": 2, "function": "RepeatAnimationEvent", "stringParameter": "late"},
               {"time": 0.5, "function": "Unheard", "stringParameter": "x"}]})");
  auto* controller = assets.load<AnimatorController>("assets/anim/bad_controller");
  ASSERT_NE(controller, nullptr);
  const std::vector<std::string> errors = log.errors();
  const std::string c = "content/assets/anim/bad_controller.json: ";
  const std::string k = "content/assets/anim/bad_clip.json: ";
  EXPECT_TRUE(hasError(errors, c + "parameters[1].kind: ", "\"Boolean\""));
  EXPECT_TRUE(hasError(errors, c + "transitions[1].to: ", "no state named \"missing\""));
  EXPECT_TRUE(hasError(errors, c + "transitions[2].conditions[0].parameter: ", "\"gone\""));
  EXPECT_TRUE(hasError(errors, c + "transitions[3].conditions[0].mode: ", "does not apply"));
  EXPECT_TRUE(hasError(errors, k + "curves[1].property: ", "\"localPositon.y\""));
  EXPECT_TRUE(hasError(errors, k + "events[0].time: ", "past the clip's end"));
  // The exact count shows that no mistake is reported twice or brings follow-on errors.
  EXPECT_EQ(errors.size(), 6u);
  // What was right is there.
  EXPECT_EQ(controller->parameters().size(), 1u);
  EXPECT_EQ(controller->states().size(), 2u);
  EXPECT_EQ(controller->transitions().size(), 1u);
  const AnimationClip* clip = controller->states()[0].clip.get();
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->curves().size(), 2u);
  EXPECT_EQ(clip->events().size(), 1u);

  // On a fighter: the curve whose path is missing is one more line, the others animate; an event
  // nobody receives is one line however often it comes.
  log.clear();
  Animator& animator = makeFighter("assets/anim/bad_controller");
  frames(50);  // 2.5 loops
  // Fifty frames of 0.05 s are 2.5 s; in the third pass of the 1 s clip, x is halfway from 0 to 1.
  // The "Unheard" event at 0.5 s has come round more than once by then, yet logs one line.
  EXPECT_NEAR(blade->transform().localPosition().x, 0.5f, 1e-4f);
  EXPECT_EQ(log.errors().size(), 2u);
  EXPECT_TRUE(hasError(log.errors(), "\"Nowhere/Deep\"", "not under \"Fighter\""));
  EXPECT_TRUE(hasError(log.errors(), "\"Unheard\"", "no receiver"));
  // Another animation asset loading makes every animator bind again; that says nothing new.
  write("other_clip.json", R"({"type": "AnimationClip", "length": 1})");
  ASSERT_NE(assets.load<AnimationClip>("assets/anim/other_clip"), nullptr);
  frames(2);
  EXPECT_EQ(log.errors().size(), 2u);
  animator.setBool("go", true);
  frames(1);
  EXPECT_EQ(animator.currentStateName(), "b");
}

TEST_F(BadContent, AClipNamedByAControllerThatIsMissingReadsEmpty) {
  write("lonely_controller.json", R"({
    "type": "AnimatorController",
    "states": [{"name": "only", "clip": "assets/anim/not_there"}],
    "defaultState": "absent"})");
  auto* controller = assets.load<AnimatorController>("assets/anim/lonely_controller");
  ASSERT_NE(controller, nullptr);
  // One error is for the clip and one for the default state. The default falls back to index 0,
  // the one state present, which can be current without a clip.
  EXPECT_EQ(log.errors().size(), 2u);
  EXPECT_EQ(controller->defaultState(), 0);
  Animator& animator = makeFighter("assets/anim/lonely_controller");
  frames(3);
  EXPECT_EQ(animator.currentStateName(), "only");
}

class ClipPlayers : public AnimTest {
 protected:
  // The fighter supplies the children and the event sink, while its Animator is disabled so that
  // two components do not write the same pose. `makeFighter` must come first because it sets
  // `fighter`. The clips are assigned after the component is added, so it has nothing to play by
  // itself yet.
  ClipPlayer& makePlayer() {
    makeFighter("assets/anim/fighter_controller").setEnabled(false);
    ClipPlayer& player = fighter->addComponent<ClipPlayer>();
    player.clip = assets.load<AnimationClip>("assets/anim/fighter_idle");
    player.clips = {assets.load<AnimationClip>("assets/anim/fighter_slash"),
                    assets.load<AnimationClip>("assets/anim/fighter_knockback")};
    return player;
  }
};

TEST_F(ClipPlayers, PlayClipsByNameWithLengthsAndADefault) {
  ClipPlayer& player = makePlayer();
  EXPECT_FALSE(player.isPlaying());
  EXPECT_TRUE(player.play());
  EXPECT_TRUE(player.isPlaying("fighter_idle"));
  EXPECT_EQ(player.defaultState(), player.state("fighter_idle"));
  EXPECT_FLOAT_EQ(player.length("fighter_slash"), 0.3f);
  EXPECT_EQ(player.length("nothing"), 0.f);
  frames(2);
  EXPECT_TRUE(player.play("fighter_slash"));
  EXPECT_FALSE(player.isPlaying("fighter_idle"));
  frames(6);  // a clip that does not loop ends, holding its last pose, and rewinds
  EXPECT_FALSE(player.isPlaying());
  EXPECT_NEAR(blade->transform().localPosition().x, 0.5f, 1e-5f);
  EXPECT_EQ(player.state("fighter_slash")->time, 0.f);
  EXPECT_EQ(sink->names(), (std::vector<std::string>{"slashStart", "slashHit", "slashEnd"}));
  EXPECT_TRUE(log.errors().empty());
}

TEST_F(ClipPlayers, AnUnknownNameLogsAnErrorAndPlaysNothing) {
  ClipPlayer& player = makePlayer();
  player.play("fighter_slash");
  // A refused name leaves the clip already playing untouched.
  EXPECT_FALSE(player.play("fighter_fly"));
  EXPECT_TRUE(player.isPlaying("fighter_slash"));
  ASSERT_EQ(log.errors().size(), 1u);
  EXPECT_NE(log.errors()[0].find("no clip named \"fighter_fly\""), std::string::npos);
}

TEST_F(ClipPlayers, SpeedAndTimeSteerAClip) {
  ClipPlayer& player = makePlayer();
  engine::anim::ClipState* slash = player.state("fighter_slash");
  ASSERT_NE(slash, nullptr);
  slash->time = 0.15f;  // start part-way, as an offset
  slash->speed = 0;     // and hold there
  player.play("fighter_slash");
  frames(3);
  // At speed 0 the clip still counts as playing, and the event at 0.15 s is raised once although
  // the clip stays on it for three frames.
  EXPECT_TRUE(player.isPlaying());
  EXPECT_NEAR(blade->transform().localPosition().x, 1.f, 1e-5f);
  EXPECT_EQ(sink->names(), (std::vector<std::string>{"slashHit"}));
  slash->speed = 2;
  // From 0.15 s, two frames at double speed lead to 0.35 s, past the 0.3 s end; after one it would
  // stand at 0.25 s.
  frames(2);  // 0.2 s of clip time: the end
  EXPECT_FALSE(player.isPlaying());
}

TEST_F(ClipPlayers, TheDefaultClipPlaysWhenEnabledAndLoops) {
  ClipPlayer& player = makePlayer();
  // The default clip was assigned after the component was added, so enabling has to happen again
  // for the automatic play to find it.
  player.setEnabled(false);
  player.setEnabled(true);  // plays automatically
  EXPECT_TRUE(player.isPlaying("fighter_idle"));
  frames(30);  // 1.5 loops of 1 s
  EXPECT_TRUE(player.isPlaying("fighter_idle"));
  EXPECT_NEAR(player.state("fighter_idle")->time, 0.5f, 1e-4f);
  EXPECT_NEAR(blade->transform().localEulerAngles().z, 10.f, 1e-3f);
}

}  // namespace
