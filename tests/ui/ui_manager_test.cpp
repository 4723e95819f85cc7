// The HUD of a level: combo popups, the room-cleared flash, the game-over panel and the level
// buttons, on the shipped HUD template.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/core/random.hpp"
#include "engine/widgets/button.hpp"
#include "engine/widgets/canvas_group.hpp"
#include "engine/widgets/image.hpp"
#include "engine/widgets/slider.hpp"
#include "engine/widgets/text_label.hpp"
#include "game/feel/haptic_event.hpp"
#include "game/gameplay/enemy_controller.hpp"
#include "game/gameplay/enemy_manager.hpp"
#include "game/gameplay/player_input.hpp"
#include "tests/ui/hud_fixture.hpp"

namespace {

using engine::widgets::Button;
using engine::widgets::CanvasGroup;
using engine::widgets::Image;
using engine::widgets::Slider;
using engine::widgets::TextLabel;
using project::PlayerInput;
using project::ui::StaticHelper;
using test::HudOptions;
using test::HudWorld;
using test::Json;

TEST(Hud, StartsWithTheLevelNumberTheInputTypeAndEverythingElseAtRest) {
  HudWorld w;
  // The build index counts from zero and the caption from one, so scene 2 has to read "Level 3".
  w.load(2);
  EXPECT_EQ(w.on<TextLabel>("Level Text").text(), "Level 3");
  auto* input = w.app.scenes().findObjectOfType<PlayerInput>();
  ASSERT_NE(input, nullptr);
  // The expected text comes from the input itself, so the check holds whichever input type the
  // level starts with.
  EXPECT_EQ(w.on<TextLabel>("Input Text").text(), input->getInputName());
  EXPECT_EQ(w.on<Image>("Flash").alpha(), 0);
  EXPECT_FALSE(w.object("Game Over")->activeSelf());
  EXPECT_FALSE(w.object("Confetti")->activeSelf());
  EXPECT_FALSE(w.ui().gameOverShown());
  EXPECT_EQ(w.log.errors(), std::vector<std::string>{});
}

// didSlash() returns the running count of the current touch, and popups start with the second
// slash. Three slashes therefore return 1, 2, 3 and leave two popups. The count falls back to zero
// when a new press is seen, not when a slash arrives late.
TEST(Hud, CountsTheSlashesOfOneTouchAndANewPressStartsAgain) {
  HudWorld w;
  w.load(1);
  auto& ui = w.ui();
  EXPECT_EQ(ui.didSlash({0, 0, 0}), 1);
  w.frames(1);
  EXPECT_EQ(w.popups(), 0) << "no popup for the first slash";
  EXPECT_EQ(ui.didSlash({1, 0, 0}), 2);
  EXPECT_EQ(ui.didSlash({2, 0, 0}), 3);
  w.frames(1);
  EXPECT_EQ(w.popups(), 2);

  // A press while the last dash may still be slashing: the count starts over.
  engine::InputScript press;
  press.press(0, {100, 100});
  w.play(press);
  // The press is scripted for frame 0 and has no release. These frames let the HUD see it before
  // the count is read; the next slash must then return 1 instead of 4.
  w.frames(2);
  EXPECT_EQ(ui.comboCount(), 0);
  EXPECT_EQ(ui.didSlash({0, 0, 0}), 1);
  EXPECT_EQ(ui.didSlash({0, 0, 0}), 2);
}

TEST(Hud, APopupShowsTheComboOverTheEnemyScaledFromItsAuthoredSize) {
  struct Case {
    int combo;
    float k;
  };
  // The expected factors fit 0.6 + 0.1 * combo, capped at 1.5: combo 2 gives 0.8, 5 gives 1.1 and
  // 9 gives 1.5. Combo 14 would give 2.0 without the cap, so it pins the upper limit.
  for (const Case c : {Case{2, 0.8f}, Case{5, 1.1f}, Case{9, 1.5f}, Case{14, 1.5f}}) {
    SCOPED_TRACE(c.combo);
    HudWorld w;
    // An authored label scale of 2, so that the factor is seen to multiply it.
    auto* popup =
        w.app.subsystem<engine::AssetDatabase>().load<engine::Template>("prefabs/combo_popup");
    ASSERT_NE(popup, nullptr);
    // The template document is changed before load(), so the popups that the HUD creates later are
    // built from the doubled scale.
    test::hudObject(popup->document(), 2)["transform"]["scale"] = {2, 2, 2};
    w.load(1);
    // These slashes bring the count to combo - 1, so the slash measured below is the one that
    // reaches c.combo. No frame runs in between, and the earlier popups are still in the scene
    // when the roots are counted.
    for (int i = 1; i < c.combo; ++i) w.ui().didSlash({0, 0, 0});
    const std::size_t before = w.app.scenes().activeScene()->rootTransforms().size();
    w.ui().didSlash({1.5f, -2, 0});
    const auto& roots = w.app.scenes().activeScene()->rootTransforms();
    ASSERT_GT(roots.size(), before);
    // A new popup is appended to the scene roots, so the last root belongs to the slash just made.
    // The size check above guards against picking up some older root when nothing was created.
    engine::Transform& root = *roots.back();
    ASSERT_EQ(root.sceneObject().name(), "Combo Popup");
    EXPECT_EQ(root.position(), (engine::Vec3{1.5f, -2, 0}));
    auto& label = *root.child(0).sceneObject().getComponent<TextLabel>();
    EXPECT_EQ(label.text(), "x" + std::to_string(c.combo));
    // Read before any frame has run, so this is the scale the popup is born with and not a step of
    // its animation.
    EXPECT_EQ(label.transform().localScale(), engine::Vec3{}) << "grows from nothing";
    const float y = label.transform().localPosition().y;

    // Between the shake (which returns exactly) and the fade: the grown size.
    w.run(1.0 / 3);
    const engine::Vec3 s = label.transform().localScale();
    // The factor multiplies the authored scale of 2: combo 5 must settle at 2 * 1.1 = 2.2, where
    // replacing the scale would give 1.1.
    EXPECT_NEAR(s.x, 2 * c.k, 1e-4);
    EXPECT_NEAR(s.y, 2 * c.k, 1e-4);
    EXPECT_GT(label.transform().localPosition().y, y + 0.5f) << "it rises";
    EXPECT_FLOAT_EQ(label.alpha(), 1);
  }
}

TEST(Hud, PopupsLiveSideBySideAndEachRemovesItselfOnItsOwnTimeline) {
  HudWorld w;
  w.load(1);
  auto& ui = w.ui();
  // The first slash makes no popup, so the two after it account for two popups and the later one
  // at (0, 3, 0) for the third.
  ui.didSlash({0, 0, 0});
  ui.didSlash({-2, 0, 0});
  ui.didSlash({2, 0, 0});
  w.run(0.3);
  ui.didSlash({0, 3, 0});
  w.frames(1);
  EXPECT_EQ(w.popups(), 3);
  // The first two end 0.875 s into their eased timelines (about 0.64 s); the last one later.
  w.run(0.45);
  // By now the first two popups are about 0.75 s old, past their end at about 0.64 s, while the
  // last is only about 0.47 s old. A shared timeline would have removed all three or none.
  ASSERT_EQ(w.popups(), 1);
  const auto& roots = w.app.scenes().activeScene()->rootTransforms();
  // The level has other roots besides popups, so the survivor is looked up by name. Its position
  // and its text "x4" then show that it is the youngest.
  const auto last = std::find_if(roots.begin(), roots.end(), [](engine::Transform* t) {
    return t->sceneObject().name() == "Combo Popup";
  });
  ASSERT_NE(last, roots.end());
  EXPECT_EQ((*last)->position(), (engine::Vec3{0, 3, 0}));
  EXPECT_EQ((*last)->child(0).sceneObject().getComponent<TextLabel>()->text(), "x4");
  w.run(0.5);
  EXPECT_EQ(w.popups(), 0);
  EXPECT_EQ(w.log.errors(), std::vector<std::string>{});
}

TEST(Hud, TheRoomClearedFlashIsOneSoftPulseAndASecondOneRestartsIt) {
  HudWorld w;
  w.load(1);
  auto& flash = w.on<Image>("Flash");
  w.ui().clearedRoom();
  EXPECT_EQ(w.app.time().timeScale(), 0) << "the freeze";
  // Real time: the pulse plays through the freeze, peaks well short of white, and flashes once.
  float peak = 0, last = 0;
  int rises = 0;
  bool rising = false;
  for (int i = 0; i < 60; ++i) {
    w.frames(1);
    const float a = flash.alpha();
    if (a > last + 1e-4f && !rising) ++rises;
    rising = a > last + 1e-4f;
    peak = std::max(peak, a);
    last = a;
  }
  EXPECT_GT(peak, 0.15f) << "the flash is seen";
  EXPECT_LE(peak, 0.3f) << "never a full-screen wash";
  EXPECT_EQ(rises, 1) << "one flash, not a strobe";
  EXPECT_EQ(flash.alpha(), 0);

  w.ui().clearedRoom();
  // Eight frames stop partway through the pulse, so the alpha is above zero and the restart below
  // has something to reset.
  w.frames(8);
  ASSERT_GT(flash.alpha(), 0.f);
  w.ui().clearedRoom();
  // No frame runs between the call and this check: clearedRoom() itself has to set the alpha back,
  // without waiting for the next update.
  EXPECT_EQ(flash.alpha(), 0) << "a room cleared during the flash starts it again from transparent";
  // Long enough for both the restarted pulse and the freeze to end. The time scale must be back at
  // 1 although the second call came while the first was still playing.
  w.run(6);
  EXPECT_EQ(flash.alpha(), 0);
  EXPECT_EQ(flash.getColor().r, 1);
  EXPECT_EQ(w.app.time().timeScale(), 1);
}

TEST(Hud, TheProgressBarFollowsTheRoster) {
  // Two enemies of weight 1, far from the player; the bar shows what has been slashed.
  HudOptions options;
  // Filled by the callback while the level loads, and declared outside it so that the test can
  // take the same enemies off the roster afterwards.
  std::vector<project::EnemyController*> grunts;
  options.addToLevel = [&](engine::Scene& scene) {
    scene.createObject("Roster").addComponent<project::EnemyManager>();
    auto* grunt =
        scene.app().subsystem<engine::AssetDatabase>().load<engine::Template>("prefabs/grunt");
    ASSERT_NE(grunt, nullptr);
    for (float x : {-5.f, 5.f}) {
      engine::SceneObject* o =
          engine::instantiateInto(scene, *grunt, {x, 6, 0}, engine::Quat::identity());
      grunts.push_back(o->getComponent<project::EnemyController>());
    }
  };
  HudWorld w(options);
  w.load(0);
  auto& bar = w.on<Slider>("Level Progress");
  auto& roster = *w.app.scenes().findObjectOfType<project::EnemyManager>();
  EXPECT_EQ(bar.value(), 0);
  // With two enemies of weight 1, removing one gives 1 / 2 = 0.5 and removing both gives 2 / 2 =
  // 1. The bar is read after a frame, not straight after the removal.
  for (float expected : {0.5f, 1.f}) {
    roster.remove(grunts.back());
    grunts.pop_back();
    w.frames(1);
    EXPECT_FLOAT_EQ(bar.value(), expected);
  }
}

TEST(Hud, AClearedRoomShakesTheCameraAndPlaysAHeavyHaptic) {
  HudWorld w;
  w.load(0);
  auto* haptic =
      w.app.subsystem<engine::AssetDatabase>().load<common::feedbacks::haptics::HapticEvent>(
          "assets/feel/haptic_hits");
  ASSERT_NE(haptic, nullptr);
  std::vector<engine::haptics::HapticType> felt;
  // Stores the type the event carries at the moment it is raised, so the comparison at the end
  // checks both that it was raised exactly once and that the type was already set by then.
  haptic->Event.add([&] { felt.push_back(haptic->_type); });
  auto& shake = *w.app.scenes().findObjectOfType<project::ScreenShake>();
  ASSERT_EQ(shake.currentTrauma(), engine::Vec2());

  w.ui().clearedRoom();
  // A random direction: each axis it leans along gets the full 0.75.
  const engine::Vec2 trauma = shake.currentTrauma();
  for (float axis : {trauma.x, trauma.y}) EXPECT_TRUE(axis == 0.75f || axis == 0) << axis;
  // Rules out the case the loop above lets through, both axes at zero. One axis alone gives a
  // length of 0.75 and both together about 1.06.
  EXPECT_GT(trauma.length(), 0.7f);
  EXPECT_EQ(shake.currentTraumaAngle(), 1);
  EXPECT_EQ(felt, std::vector{engine::haptics::HapticType::HeavyImpact});
}

TEST(Hud, TheContinueButtonTakesNoClickUntilThePanelHasFadedIn) {
  HudWorld w;
  w.load(0);
  auto& ui = w.ui();
  Button* button = ui.continueButtonWidget();
  ASSERT_NE(button, nullptr);
  auto* input = w.app.scenes().findObjectOfType<PlayerInput>();
  ASSERT_NE(input, nullptr);
  auto& group = w.on<CanvasGroup>("Game Over");
  engine::Transform& prompt = w.object("Continue Prompt")->transform();

  ui.gameOver();
  EXPECT_TRUE(ui.gameOverShown());
  EXPECT_TRUE(w.object("Game Over")->activeSelf());
  // The panel is active but fully transparent at first, so being active does not yet mean that it
  // can be seen.
  EXPECT_EQ(group.alpha, 0);

  // A freeze: the reveal waits for game time, the prompt's pulse does not.
  w.app.scenes().findObjectOfType<project::HitStop>()->Stop(0.6f);
  // Still inside the 0.6 s freeze: the confetti, which follows game time, is off, while the prompt
  // has already grown. The 0.1 s run further down crosses the end of the freeze, leaving about
  // 0.05 s of game time spent.
  w.run(0.55);
  EXPECT_FALSE(w.object("Confetti")->activeSelf());
  EXPECT_GT(prompt.localScale().x, 1.05f);
  w.run(0.1);

  // Up to the first second of game time: clicks do nothing.
  for (int i = 0; i < 50; ++i) {
    button->click();
    w.frames(1);
  }
  EXPECT_EQ(w.buildIndex(), 0);
  EXPECT_TRUE(w.object("Confetti")->activeSelf());
  // The panel is already opaque and the confetti is on, yet the player input is still enabled.
  // Opacity alone is therefore not what hands control over to the button.
  EXPECT_FLOAT_EQ(group.alpha, 1);
  EXPECT_TRUE(input->enabled());
  w.run(0.25);
  EXPECT_TRUE(button->enabled());
  EXPECT_FALSE(input->enabled()) << "the player can no longer move";
  // A tap anywhere on the panel goes on to the next level.
  engine::InputScript tap;
  // A real press and release at a point on the screen, unlike the direct click() calls above, so
  // the route from touch to button is tested too.
  tap.press(0, {270, 480}).release(1);
  w.play(tap);
  w.frames(3);
  EXPECT_EQ(w.buildIndex(), 1);
}

TEST(Hud, TheConfettiFallsInTheRoomTheCameraHasTravelledTo) {
  HudWorld w;
  w.load(0);
  // The camera has glided on to the last of three rooms.
  w.app.scenes().findObjectOfType<project::ScreenShake>()->setOrigPos({3, 36, -20});
  w.frames(1);
  w.ui().gameOver();
  w.run(1.5);
  ASSERT_TRUE(w.object("Confetti")->activeInHierarchy());
  const engine::Vec3 p = w.object("Confetti")->transform().position();
  EXPECT_NEAR(p.x, 3, 1e-3f);
  // The confetti must start above the view centre at y = 36 and less than 12 units higher.
  // Confetti placed relative to the first room would fail the lower bound.
  EXPECT_GT(p.y, 36) << "above the middle of the view, not back in the first room";
  EXPECT_LT(p.y, 36 + 12);
}

TEST(Hud, GoesOnThroughTheBuildListThenDrawsAnyOtherLevel) {
  HudWorld w(HudOptions::withScenes(4));
  w.load(1);
  w.ui().progressLevel();
  w.frames(1);
  EXPECT_EQ(w.buildIndex(), 2);
  EXPECT_FALSE(StaticHelper::finishedAllLevels);
  // Index 3 is the last of the four scenes, so there is no next one: another level is drawn and
  // finishedAllLevels is set. The flag outlives the loads below, which is why level 1 no longer
  // leads simply to level 2.
  w.load(3);
  w.ui().progressLevel();
  w.frames(1);
  EXPECT_NE(w.buildIndex(), 3);
  EXPECT_TRUE(StaticHelper::finishedAllLevels);

  // From the middle of the list too, the next level is drawn, the first one included.
  std::set<int> drawn;
  // The current level must never be drawn, which leaves 0, 2 and 3. If they are equally likely, 40
  // draws miss one of them with a chance of roughly 3 * (2/3)^40, well below one in a million.
  for (int i = 0; i < 40; ++i) {
    w.load(1);
    w.ui().progressLevel();
    w.frames(1);
    drawn.insert(w.buildIndex());
  }
  EXPECT_EQ(drawn, (std::set<int>{0, 2, 3}));

  // Restart stays on the level.
  w.load(2);
  w.ui().restartLevel();
  w.frames(1);
  EXPECT_EQ(w.buildIndex(), 2);
  EXPECT_FALSE(w.ui().gameOverShown()) << "a fresh HUD";
}

TEST(Hud, ASingleLevelBuildPlaysItsLevelAgain) {
  HudWorld w(HudOptions::withScenes(1));
  w.load(0);
  // Showing the panel first makes the reload visible. The build index is 0 before and after, so
  // only the cleared game-over state tells a reload from a call that did nothing.
  w.ui().gameOver();
  w.ui().progressLevel();
  w.frames(1);
  EXPECT_EQ(w.buildIndex(), 0);
  EXPECT_FALSE(w.ui().gameOverShown()) << "reloaded";
  EXPECT_TRUE(StaticHelper::finishedAllLevels);
}

TEST(Hud, TheInputButtonAndTheTestSliderReachThePlayerInput) {
  HudWorld w;
  w.load(1);
  auto* input = w.app.scenes().findObjectOfType<PlayerInput>();
  ASSERT_NE(input, nullptr);
  auto& caption = w.on<TextLabel>("Input Text");
  const std::string before = caption.text();
  w.on<Button>("Input Button").click();
  EXPECT_NE(caption.text(), before);
  EXPECT_EQ(caption.text(), input->getInputName());

  // The text is the short form of the number: no trailing zeros, no decimal point for whole
  // values, and an exponent of at least two digits for very small ones. The input must receive the
  // value itself, hence the exact comparison.
  struct Case {
    float value;
    const char* text;
  };
  for (const Case c :
       {Case{0.35f, "0.35"}, Case{1, "1"}, Case{0.1f, "0.1"}, Case{0, "0"}, Case{1e-5f, "1E-05"}}) {
    w.ui().changeTestSlider(c.value);
    EXPECT_EQ(w.on<TextLabel>("Test Text").text(), c.text);
    EXPECT_EQ(input->consecSwipeDelta, c.value);
  }
  // The authored slider is wired to it.
  w.on<Slider>("Test Slider").setValue(0.6f);
  EXPECT_EQ(w.on<TextLabel>("Test Text").text(), "0.6");
  EXPECT_FLOAT_EQ(input->consecSwipeDelta, 0.6f);
}

TEST(Hud, EachMissingWidgetIsReportedOnceAndItsPartIsSkipped) {
  const std::vector<std::string> fields = {"haptic",         "gameOverParent", "inputButtonTxt",
                                           "blinkImg",       "levelText",      "levelProgress",
                                           "gameOverGroup",  "continuePrompt", "continueButton",
                                           "confettiParent", "comboPrefab"};
  HudWorld w(HudOptions::patched([&](Json& doc) {
    Json& ui = test::uiFields(doc);
    // Erased from the document before the level loads, so the HUD starts without these references
    // rather than losing them later.
    for (const std::string& f : fields) ui.erase(f);
  }));
  w.load(1);
  const std::vector<std::string> errors = w.log.errors();
  EXPECT_EQ(errors.size(), fields.size());
  for (const std::string& f : fields) {
    SCOPED_TRACE(f);
    const auto n = std::count_if(errors.begin(), errors.end(), [&](const std::string& e) {
      // The spaces around the field name make it match as a whole word, and 'HUD' requires the
      // message to name the object. With the total equal to the number of fields, a repeated or
      // unrelated message fails the test.
      return e.find("'HUD'") != std::string::npos && e.find(" " + f + " ") != std::string::npos;
    });
    EXPECT_EQ(n, 1);
  }

  // Everything still runs, and nothing more is reported.
  w.log.clear();
  auto& ui = w.ui();
  ui.didSlash({0, 0, 0});
  ui.didSlash({0, 0, 0});
  ui.clearedRoom();
  ui.swapInput();
  ui.changeTestSlider(0.5f);
  ui.gameOver();
  w.run(2);
  EXPECT_EQ(ui.continueButtonWidget(), nullptr);
  EXPECT_EQ(w.popups(), 0);
  EXPECT_EQ(w.log.errors(), std::vector<std::string>{});
  ui.restartLevel();
  w.frames(1);
  EXPECT_EQ(w.buildIndex(), 1);
}

TEST(Hud, APopupTemplateWithoutALabelIsReportedOnce) {
  HudWorld w;
  auto* popup =
      w.app.subsystem<engine::AssetDatabase>().load<engine::Template>("prefabs/combo_popup");
  ASSERT_NE(popup, nullptr);
  Json& objects = popup->document()["objects"];
  // Takes the label out of the template while the popup root stays, so the prefab reference is
  // valid and only its content is incomplete.
  objects.erase(objects.begin() + 1);
  w.load(1);
  // Slashes two, three and four would each create a popup, yet a single error is expected. The
  // combo count goes on regardless of the broken template.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(w.ui().didSlash({0, 0, 0}), i + 1);
  w.frames(1);
  EXPECT_EQ(w.popups(), 0);
  ASSERT_EQ(w.log.errors().size(), 1u);
  EXPECT_NE(w.log.errors()[0].find("comboPrefab"), std::string::npos);
}

}  // namespace
