// The onboarding hand: which gesture each level shows, and the drag that ends it.

#include <gtest/gtest.h>

#include "engine/core/transform.hpp"
#include "engine/widgets/text_label.hpp"
#include "game/gameplay/enemy_controller.hpp"
#include "game/gameplay/player_controller.hpp"
#include "game/gameplay/player_input.hpp"
#include "game/variables/int_variable.hpp"
#include "tests/ui/hud_fixture.hpp"

namespace {

using test::HudOptions;
using test::HudWorld;

HudOptions guideLevels() {
  HudOptions o;
  o.scenes = 10;
  o.player = false;
  return o;
}

engine::Vec3 handPos(HudWorld& w) {
  return w.object("Hand")->transform().localPosition();
}

TEST(Onboarding, EachTeachingLevelActsOutItsGestureOnRealTime) {
  // The hand rests at (-180, -180) in the template.
  constexpr float r = -180;
  struct Case {
    int buildIndex;
    double loop;
    engine::Vec2 end;  // where the gesture leaves the hand before the loop starts again
  };
  for (const Case c :
       {Case{0, 2.25, {r, r + 150}}, Case{2, 2.5, {r + 150, r + 275}}, Case{8, 3.25, {0, 100}}}) {
    SCOPED_TRACE(c.buildIndex);
    HudWorld w(guideLevels());
    w.load(c.buildIndex);
    ASSERT_TRUE(w.object("Hand")->activeSelf());
    EXPECT_TRUE(w.object("Hint")->activeSelf());
    EXPECT_TRUE(w.guide().canPress());
    // A freeze holds nothing of it.
    w.app.time().setTimeScale(0);

    w.run(c.loop - 0.05);
    EXPECT_NEAR(handPos(w).x, c.end.x, 1e-3);
    EXPECT_NEAR(handPos(w).y, c.end.y, 1e-3);
    EXPECT_NEAR(w.object("Hand")->transform().localScale().x, 1, 1e-4) << "the pulse waits too";

    // The next loop starts from the rest position with the press.
    w.run(0.1);
    EXPECT_NEAR(handPos(w).x, r, 1e-3);
    EXPECT_GE(handPos(w).y, r);
    EXPECT_LE(handPos(w).y, r + 10);
    EXPECT_GT(w.object("Hand")->transform().localScale().x, 1) << "it swells as it presses";
    EXPECT_TRUE(w.guide().showing());
  }
}

TEST(Onboarding, OtherLevelsShowNothingAndIgnoreThePointer) {
  for (int index : {1, 3, 7, 9}) {
    SCOPED_TRACE(index);
    HudWorld w(guideLevels());
    w.load(index);
    EXPECT_FALSE(w.object("Hand")->activeSelf());
    EXPECT_FALSE(w.object("Hint")->activeSelf());
    EXPECT_FALSE(w.guide().canPress());
    engine::InputScript drag;
    drag.press(0, {100, 100}).moveTo(1, {100, 400});
    w.play(drag);
    w.frames(40);
    EXPECT_EQ(w.guide().pressTimer(), 0);
    w.guide().stop();
    EXPECT_FALSE(w.object("Hand")->activeSelf());
  }
}

TEST(Onboarding, EndsOnThe25thTickOfADragHeldBeyond50PixelsWhateverTheFrameRate) {
  for (double dt : {1.0 / 60, 1.0 / 30, 1.0 / 144}) {
    SCOPED_TRACE(dt);
    HudWorld w(guideLevels());
    w.load(0);
    engine::InputScript drag;
    drag.press(0, {200, 200}).moveTo(1, {260, 280});  // 100 pixels away
    w.play(drag);
    int ticks = 0;
    for (int i = 0; i < 200 && w.guide().showing(); ++i) {
      const float before = w.guide().pressTimer();
      w.frames(1, dt);
      if (w.guide().pressTimer() > before) ++ticks;
    }
    EXPECT_EQ(ticks, 25);
    EXPECT_FALSE(w.guide().showing());
    EXPECT_FALSE(w.object("Hand")->activeSelf());
    EXPECT_FALSE(w.object("Hint")->activeSelf());
  }
}

TEST(Onboarding, TapsNearDragsAndBrokenUpDragsDoNotEndIt) {
  HudWorld w(guideLevels());
  w.load(0);
  engine::InputScript script;
  // Within 50 pixels of the press, the last one exactly on it.
  script.press(0, {200, 200}).moveTo(1, {230, 240}).release(40);
  script.press(42, {200, 200}).moveTo(43, {200, 250}).release(80);
  // Taps.
  for (int f = 82; f < 100; f += 2) script.press(f, {300, 300}).release(f);
  // Far drags of 20 ticks each: the release in between starts the count again.
  script.press(100, {200, 200}).moveTo(101, {200, 400}).release(121);
  script.press(123, {200, 200}).moveTo(124, {200, 400}).release(144);
  w.play(script);
  w.frames(80);
  EXPECT_EQ(w.guide().pressTimer(), 0);
  w.frames(40);
  EXPECT_GT(w.guide().pressTimer(), 0.3f);
  w.frames(30);
  EXPECT_EQ(w.guide().pressTimer(), 0);
  EXPECT_TRUE(w.guide().showing());
  EXPECT_TRUE(w.object("Hand")->activeSelf());
}

TEST(Onboarding, WinningTheLevelHidesTheGuide) {
  HudWorld w(guideLevels());
  w.load(0);
  w.run(0.5);
  w.ui().gameOver();
  EXPECT_FALSE(w.guide().showing());
  EXPECT_FALSE(w.object("Hand")->activeSelf());
  EXPECT_FALSE(w.object("Hint")->activeSelf());
  // It does not come back, drag or no drag.
  engine::InputScript drag;
  drag.press(0, {200, 200}).moveTo(1, {200, 400});
  w.play(drag);
  w.run(2);
  EXPECT_FALSE(w.object("Hand")->activeSelf());
}

HudOptions guideLevelsWithPlayer(std::function<void(engine::Scene&)> add = {}) {
  HudOptions o = guideLevels();
  o.player = true;
  o.addToLevel = std::move(add);
  return o;
}

void chooseInput(HudWorld& w, int type) {
  w.app.subsystem<engine::AssetDatabase>()
      .load<common::variables::IntVariable>(project::PlayerInput::kInputTypeAsset)
      ->SetValue(type);
}

TEST(Onboarding, WithAPlayerTheHintAndTheGestureAreThoseOfItsInputType) {
  constexpr float r = -180;
  using project::ui::Onboarding;
  for (int type = 0; type < project::PlayerInput::kInputTypeCount; ++type) {
    for (const int index : {0, 2}) {
      SCOPED_TRACE(std::to_string(type) + " at " + std::to_string(index));
      HudWorld w(guideLevelsWithPlayer());
      chooseInput(w, type);
      w.load(index);
      const int lesson = index == 0 ? 0 : 1;
      EXPECT_EQ(w.on<engine::widgets::TextLabel>("Hint").text(), Onboarding::hintFor(lesson, type));
      // Only the path input is shown the two-part path; the others a stroke they can make.
      const bool path = index == 2 && type == 3;
      w.run((path ? 2.5 : 2.25) - 0.05);
      EXPECT_NEAR(handPos(w).x, path ? r + 150 : r, 1e-3);
      EXPECT_NEAR(handPos(w).y, path ? r + 275 : r + 150, 1e-3);
    }
  }
  // Every lesson has a hint for every type, and they differ between the types.
  for (int lesson = 0; lesson < 3; ++lesson)
    for (int type = 0; type < 4; ++type) {
      EXPECT_STRNE(Onboarding::hintFor(lesson, type), "");
      if (type > 0) {
        EXPECT_STRNE(Onboarding::hintFor(lesson, type), Onboarding::hintFor(lesson, 0));
      }
    }
}

TEST(Onboarding, TheFirstDashOfThePlayerEndsIt) {
  HudWorld w(guideLevelsWithPlayer());
  chooseInput(w, 0);
  w.load(0);
  ASSERT_TRUE(w.guide().showing());
  // A quick drag and release, far shorter than the hold that ends it otherwise.
  engine::InputScript flick;
  flick.press(0, {270, 600}).moveTo(3, {270, 400}).release(4);
  w.play(flick);
  w.frames(8);
  EXPECT_FALSE(w.guide().showing());
  EXPECT_FALSE(w.object("Hint")->activeSelf());
}

TEST(Onboarding, MovesOffTheEnemiesItWouldCoverAndStaysWhereItCoversNone) {
  struct Case {
    float y;  // the enemies' height in the view (the hint sits a little above the middle)
    bool moves;
  };
  for (const Case c : {Case{0.8f, true}, Case{-0.5f, true}, Case{4.2f, false}}) {
    SCOPED_TRACE(c.y);
    HudWorld w(guideLevelsWithPlayer([c](engine::Scene& scene) {
      for (const float x : {-2.f, 0.f, 2.f}) {
        engine::SceneObject& e = scene.createObject("Enemy");
        e.transform().setPosition({x, c.y, 0});
        e.addComponent<project::EnemyController>();
      }
    }));
    w.load(0);
    EXPECT_EQ(w.guide().half() != 0, c.moves);
    if (c.moves) {
      // Away from them: above enemies below the middle, below those above it.
      EXPECT_EQ(w.guide().half(), c.y > 0.5f ? -1 : 1);
    }
  }
}

}  // namespace
