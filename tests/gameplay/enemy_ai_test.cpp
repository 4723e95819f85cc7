// The enemy AI's notice and give-up rules at the exact ranges, with rates so high that every
// roll succeeds and nothing but the distance decides.
#include "game/gameplay/enemy_ai.hpp"

#include <gtest/gtest.h>

#include "engine/core/scene_object.hpp"
#include "game/gameplay/enemy_controller.hpp"
#include "tests/gameplay/player_fixture.hpp"

namespace {

using engine::Vec2;
using project::EnemyAi;
using test::Json;
using test::PlayerWorld;
using State = EnemyAi::State;

constexpr float kSure = 1e6f;

// A player world with one enemy at (x, 0). The defaults turn wandering off and make the ignore
// time zero; aiFields is merged over them, so a test can put either back, as
// AFreshEnemyIgnoresThePlayerForAWhile does with {1, 1}.
struct AiWorld {
  AiWorld(float x, Json aiFields)
      : w(project::PlayerInput::InputType::Tactical, Json::object(), Json::object(),
          Json::array({{{"id", 60},
                        {"name", "Enemy"},
                        {"layer", "Enemy"},
                        {"transform", {{"position", {x, 0, 0}}}},
                        {"components",
                         {{{"type", "RigidBody2D"}, {"linearDrag", 5}, {"freezeRotation", true}},
                          {{"type", "CircleCollider2D"}, {"radius", 0.4}},
                          {{"type", "EnemyController"}},
                          test::merged({{"type", "EnemyAi"},
                                        {"idleToWanderLikelyhood", 0},
                                        {"touchedIgnoreDurRandMinMax", {0, 0}}},
                                       aiFields)}}}}),
          0) {
    ai = w.scene.findObject("Enemy")->getComponent<EnemyAi>();
  }
  // A frame need not contain a physics step, so this runs frames until the step count moves.
  // Checking after a single frame could read the state before the AI had a tick to change it.
  void physicsTick() {
    const auto before = w.app.time().physicsStepCount();
    while (w.app.time().physicsStepCount() == before) w.step();
  }
  PlayerWorld w;
  EnemyAi* ai = nullptr;
};

TEST(EnemyAiNotice, ThePlayerIsNoticedUpToTheStartRange) {
  struct Case {
    float distance;
    State after;
  };
  // The start range is left at its default, and these cases pin it as inclusive: 2 is still
  // noticed, 2.01 no longer is.
  for (const Case c : {Case{2, State::Chase}, Case{2.01f, State::Idle}, Case{1, State::Chase}}) {
    AiWorld e(c.distance, {{"chaseStartLikelyhood", kSure}});
    e.physicsTick();
    EXPECT_EQ(e.ai->state, c.after) << "at " << c.distance;
  }
}

TEST(EnemyAiNotice, AFreshEnemyIgnoresThePlayerForAWhile) {
  // Equal bounds turn the random ignore time into exactly 1 s. At 60 frames a second, 50 frames
  // are 0.83 s and the 65 reached below are 1.08 s, so the two checks sit on either side of it.
  AiWorld e(1, {{"chaseStartLikelyhood", kSure}, {"touchedIgnoreDurRandMinMax", {1, 1}}});
  for (int i = 0; i < 50; ++i) e.w.step();  // under 1 s
  EXPECT_EQ(e.ai->state, State::Idle);
  for (int i = 0; i < 15; ++i) e.w.step();
  EXPECT_EQ(e.ai->state, State::Chase);
}

TEST(EnemyAiGiveUp, AChaseCanBeGivenUpFromTheStopRange) {
  struct Case {
    float distance;
    bool givenUp;
  };
  for (const Case c : {Case{6, true}, Case{5.99f, false}}) {
    // A start range of 0 keeps noticing out of this test, so only the stop rule can change the
    // state set below.
    AiWorld e(c.distance, {{"chaseStopLikelyhood", kSure}, {"chaseStartRange", 0}});
    e.ai->state = State::Chase;
    e.physicsTick();
    // Only leaving the chase matters here; which state follows is left open.
    EXPECT_EQ(e.ai->state != State::Chase, c.givenUp) << "at " << c.distance;
  }
}

TEST(EnemyAiGiveUp, TouchingThePlayerEndsTheChaseAndRestartsTheIgnoreTime) {
  // Two circles of radius 0.4 touch at 0.8, so 0.79 overlaps them by 0.01 and gives a steady
  // contact.
  AiWorld e(0.79f, {{"touchedIgnoreDurRandMinMax", {2, 2}}});
  e.w.step(3);
  ASSERT_EQ(e.w.controller->touchingEnemies().size(), 1u);
  // The chase is set after the contact already exists, so the tick has to act on a touch that is
  // going on, not on one that has just begun.
  e.ai->state = State::Chase;
  e.physicsTick();
  EXPECT_NE(e.ai->state, State::Chase);
  EXPECT_GT(e.ai->ignoreTimer(), 1.9f);
}

TEST(EnemyAiEvents, AnAuthoredEventStopsTheEnemy) {
  // A switch whose disable calls the enemy's stopMoving, as content wires it.
  const Json objects = Json::array({
      {{"id", 60}, {"name", "Enemy"}, {"components", {{{"type", "EnemyAi"}}}}},
      {{"id", 61},
       {"name", "Switch"},
       {"components",
        {{{"type", "ExposeLifecycleEvents"},
          {"_onDisable",
           {{{"target", {{"object", 60}, {"component", "EnemyAi"}}},
             {"method", "stopMoving"}}}}}}}},
  });
  PlayerWorld w(project::PlayerInput::InputType::Tactical, Json::object(), Json::object(), objects);
  EXPECT_EQ(w.loadErrors, 0u);
  auto* ai = w.scene.findObject("Enemy")->getComponent<EnemyAi>();
  // The enemy is put into a chase first, since Idle would otherwise prove nothing. No frame is
  // stepped after setActive, so the event has to reach stopMoving within that call.
  ai->state = State::Chase;
  w.scene.findObject("Switch")->setActive(false);
  EXPECT_EQ(ai->state, State::Idle);
}

}  // namespace

TEST(EnemyAiLook, TheVisualsAdoptTheFirstFacingTheAiPicks) {
  for (bool random : {false, true}) {
    SCOPED_TRACE(random);
    test::PlayerWorld w(
        project::PlayerInput::InputType::Tactical, Json::object(), Json::object(),
        Json::array(
            {{{"id", 61},
              {"name", "Looker"},
              {"components",
               {{{"type", "EnemyAi"}, {"randStartRot", random}}, {{"type", "EntityVisuals"}}}}}}),
        0);
    w.step();
    engine::SceneObject* looker = w.scene.findObject("Looker");
    const engine::Vec2 seen = looker->getComponent<project::EntityVisuals>()->lookDir();
    EXPECT_EQ(seen, looker->getComponent<project::EnemyAi>()->lookDir());
    // With randStartRot off the facing is known exactly. A random one can't be predicted, so
    // beyond matching the AI's it is only held to a length of at most 1.
    if (!random)
      EXPECT_EQ(seen, engine::Vec2(0, -1)) << "the model's rest facing";
    else
      EXPECT_LE(seen.length(), 1.f);
  }
}
