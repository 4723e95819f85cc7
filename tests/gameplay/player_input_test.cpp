// The four input types driven by a scripted pointer: dash speeds and directions, slow motion,
// the Mixed switch, consecutive paths, wall contacts and the type cycle.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "player_fixture.hpp"

namespace {

using engine::InputScript;
using engine::Vec2;
using project::PlayerInput;
using test::Json;
using test::PlayerWorld;
using Type = PlayerInput::InputType;

constexpr float kEps = 1e-3f;

struct DashCase {
  const char* name;
  Type type;
  Json fields;
  std::function<void(InputScript&)> script;
  int frames;      // frames to run; the dash happens on the last one
  Vec2 direction;  // expected unit direction (zero: no dash)
  float speed;     // expected speed right after the dash
};

std::ostream& operator<<(std::ostream& os, const DashCase& c) {
  return os << c.name;
}

class DashTest : public ::testing::TestWithParam<DashCase> {};

TEST_P(DashTest, DashesAtTheWorkedSpeedAndDirection) {
  const DashCase& c = GetParam();
  PlayerWorld w(c.type, c.fields);
  InputScript s;
  c.script(s);
  w.play(s);
  w.step(c.frames);
  const Vec2 v = w.velocity();
  EXPECT_NEAR(v.length(), c.speed, kEps);
  if (c.speed > 0) {
    EXPECT_NEAR(v.normalized().x, c.direction.x, kEps);
    EXPECT_NEAR(v.normalized().y, c.direction.y, kEps);
  }
}

// The player stands at the origin; a script's frame n is the n-th frame after it starts playing,
// so a case that runs n + 1 frames ends right after its frame n.
INSTANTIATE_TEST_SUITE_P(
    InputTypes, DashTest,
    ::testing::Values(
        // Drag 1 unit: aim 2 (tacticalDragMul 2), speed clamp(4 × 2, 1, 20) = 8.
        DashCase{"TacticalOneUnit",
                 Type::Tactical,
                 Json::object(),
                 [](InputScript& s) {
                   s.press(0, {1, 1}, true).moveTo(1, {1, 2}, true).release(2);
                 },
                 3,
                 {0, 1},
                 8},
        // Drag 4 units: speed clamped to 20.
        DashCase{"TacticalFourUnits",
                 Type::Tactical,
                 Json::object(),
                 [](InputScript& s) {
                   s.press(0, {1, 1}, true).moveTo(1, {-3, 1}, true).release(2);
                 },
                 3,
                 {-1, 0},
                 20},
        // A swipe of 0.3 from the resting point: clamp(10 × 0.3, 10, 30) = 10.
        DashCase{"ActionShortSwipe",
                 Type::Action,
                 Json::object(),
                 [](InputScript& s) {
                   s.press(0, {1, 1}, true).moveTo(2, {1.3f, 1}, true);
                 },
                 3,
                 {1, 0},
                 10},
        DashCase{"ActionLongSwipe",
                 Type::Action,
                 Json::object(),
                 [](InputScript& s) {
                   s.press(0, {1, 1}, true).moveTo(2, {1, -1}, true);
                 },
                 3,
                 {0, -1},
                 20},
        // Never more than 0.1 per frame: re-anchors every frame and never fires.
        DashCase{"ActionSlowDragNeverFires",
                 Type::Action,
                 Json::object(),
                 [](InputScript& s) {
                   s.press(0, {1, 1}, true);
                   for (int i = 1; i <= 30; ++i) s.moveTo(i, {1 + 0.09f * i, 1}, true);
                 },
                 31,
                 {},
                 0},
        // A flick released after 0.2 s dashes at 20 whatever its length.
        DashCase{"MixedFlick",
                 Type::Mixed,
                 Json::object(),
                 [](InputScript& s) {
                   s.press(0, {1, 1}, true).dragTo(12, {1.2f, 1}, true).release(12);
                 },
                 13,
                 {1, 0},
                 20},
        // Held 0.3 s: the tactical rule on release, clamp(4 × 2 × 1, 1, 20) = 8.
        DashCase{"MixedHeldBecomesTactical",
                 Type::Mixed,
                 Json::object(),
                 [](InputScript& s) {
                   s.press(0, {1, 1}, true).moveTo(18, {1, 0}, true).release(19);
                 },
                 20,
                 {0, -1},
                 8},
        // A straight path: one leg to the live end at |v| × drag (2 × 3 = 6).
        DashCase{"ConsecutiveStraight",
                 Type::Consecutive,
                 Json::object(),
                 [](InputScript& s) {
                   s.press(0, {1, 1}, true).moveTo(3, {3, 1}, true).release(4);
                 },
                 5,
                 {1, 0},
                 6},
        // Started 0.6 from the player (radius 0.5): ignored, even dragged across the player.
        DashCase{"OnlyOnPlayerIgnoresFarTouch",
                 Type::Tactical,
                 Json{{"inputOnlyOnPlayer", true}},
                 [](InputScript& s) {
                   s.press(0, {0.6f, 0}, true).moveTo(1, {-1, 0}, true).release(2);
                 },
                 3,
                 {},
                 0},
        DashCase{"OnlyOnPlayerTakesNearTouch",
                 Type::Tactical,
                 Json{{"inputOnlyOnPlayer", true}},
                 [](InputScript& s) {
                   s.press(0, {0.4f, 0}, true).moveTo(1, {-0.6f, 0}, true).release(2);
                 },
                 3,
                 {-1, 0},
                 8}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlayerInputAim, TacticalLineIsTheAimClampedToFiveUnits) {
  PlayerWorld w(Type::Tactical);
  w.play(InputScript().press(0, {1, 1}, true).moveTo(1, {1, 2}, true).moveTo(2, {1, 5}, true));
  w.step(2);
  ASSERT_EQ(w.line->positionCount(), 18);
  EXPECT_NEAR(w.line->getPosition(17).y, 2, kEps);  // 1 unit × tacticalDragMul
  EXPECT_TRUE(w.charging());
  w.step();
  EXPECT_NEAR(w.line->getPosition(17).y, 5, kEps);  // 8 units, clamped to 20 / 4
}

TEST(PlayerInputAim, ActionSwipeFiresOncePerTouchUnlessAllowed) {
  for (bool allow : {false, true}) {
    SCOPED_TRACE(allow);
    PlayerWorld w(Type::Action, {{"allowActionNonReleaseSwipe", allow}});
    // Two swipes: right at frame 2, then up 0.05 s later (too soon), then up again at 0.2 s.
    w.play(InputScript()
               .press(0, {1, 1}, true)
               .moveTo(2, {2, 1}, true)
               .moveTo(5, {2, 2}, true)
               .moveTo(14, {2, 2}, true)
               .moveTo(15, {2, 3}, true));
    w.step(3);
    ASSERT_NEAR(w.velocity().y, 0, kEps);
    w.step(3);
    EXPECT_NEAR(w.velocity().normalized().x, 1, 0.01f) << "a swipe within 0.125 s fires nothing";
    w.step(10);
    EXPECT_EQ(w.velocity().y > 5, allow) << "the second swipe fires only when allowed";
  }
}

TEST(PlayerInputSlowMotion, HeldOnlyWhileAimingAndResetOnRelease) {
  PlayerWorld w(Type::Tactical, {{"tacticalSlowMo", 0.25}});
  EXPECT_FLOAT_EQ(w.effects->slowmoTime(), 0.25f);
  w.play(InputScript().press(0, {1, 1}, true).moveTo(1, {1, 2}, true).release(10));
  w.step(2);
  EXPECT_FLOAT_EQ(w.timeScale(), 0.25f);
  EXPECT_TRUE(w.effects->isInSlowmo());
  w.step(8);
  EXPECT_FLOAT_EQ(w.timeScale(), 0.25f);
  w.step();  // the release
  EXPECT_FLOAT_EQ(w.timeScale(), 1);
  EXPECT_FALSE(w.effects->isInSlowmo());
}

TEST(PlayerInputSlowMotion, NoSlowMotionAtScaleOneNorOutsideAnAim) {
  struct Case {
    Type type;
    float slowMo;
  };
  for (Case c : {Case{Type::Tactical, 1}, Case{Type::Action, 0.25f}}) {
    SCOPED_TRACE(static_cast<int>(c.type));
    PlayerWorld w(c.type, {{"tacticalSlowMo", c.slowMo}});
    w.play(InputScript().press(0, {1, 1}, true).moveTo(1, {1, 1.05f}, true).release(10));
    for (int i = 0; i < 12; ++i) {
      w.step();
      EXPECT_FLOAT_EQ(w.timeScale(), 1);
      EXPECT_FALSE(w.effects->isInSlowmo());
    }
  }
}

TEST(PlayerInputSlowMotion, AWaitingHitStopKeepsItsTimeScale) {
  PlayerWorld w(Type::Tactical, {{"tacticalSlowMo", 0.25}});
  w.hitStop->Stop(0.1f);
  w.step(3);
  EXPECT_FLOAT_EQ(w.timeScale(), 0) << "the input leaves the freeze alone";
  w.app.time().setTimeScale(0.5f);
  w.hitStop->setWaiting(false);
  w.step();
  EXPECT_FLOAT_EQ(w.timeScale(), 1) << "any other scale returns to 1 once nothing waits";
}

TEST(PlayerInputMixed, TurnsTacticalAfterAQuarterSecond) {
  PlayerWorld w(Type::Mixed, {{"tacticalSlowMo", 0.5}});
  w.play(InputScript().press(0, {1, 1}, true).moveTo(1, {1, 2}, true).release(40));
  w.step();  // the press
  EXPECT_EQ(w.input->typeCurr(), Type::Action);
  w.step(13);  // 13 held frames: 0.217 s
  EXPECT_EQ(w.input->typeCurr(), Type::Action);
  EXPECT_EQ(w.line->positionCount(), 0);
  EXPECT_FLOAT_EQ(w.timeScale(), 1);
  w.step(3);  // 16 held frames: 0.267 s
  EXPECT_EQ(w.input->typeCurr(), Type::Tactical);
  EXPECT_EQ(w.line->positionCount(), 18);
  EXPECT_FLOAT_EQ(w.timeScale(), 0.5f);
}

/// A path drawn from (1, 1): right to (3, 1), up to (3, 3), left to (1, 3), down to (1, 2), with
/// rests before each turn. The player stands at the origin, so the corners land at (2, 0),
/// (2, 2) and (0, 2) and the end at (0, 1).
InputScript threeCornerPath() {
  InputScript s;
  int f = 0;
  s.press(f, {1, 1}, true);
  auto go = [&](Vec2 to) {
    // Steps of 0.5 per frame, then ten frames of rest.
    s.dragTo(f + 4, to, true);
    f += 4;
    f += 10;
    s.moveTo(f, to, true);
  };
  f += 10;
  go({3, 1});
  go({3, 3});
  go({1, 3});
  s.dragTo(f + 2, {1, 2}, true);
  f += 2;
  s.release(f + 1);
  return s;
}

TEST(PlayerInputConsecutive, ATurnMakesACornerOnceTheFingerIsFarEnoughPastIt) {
  PlayerWorld w(Type::Consecutive);
  w.play(InputScript()
             .press(0, {1, 1}, true)
             .moveTo(10, {1, 1}, true)
             .dragTo(14, {3, 1}, true)
             .moveTo(24, {3, 1}, true)
             .moveTo(25, {3, 1.5f}, true)
             .moveTo(26, {3, 2}, true)
             .moveTo(27, {2.8f, 2}, true)
             .moveTo(28, {2.5f, 2}, true));
  w.step(25);
  EXPECT_EQ(w.input->dragList().size(), 1u) << "straight: only the live end";
  w.step();
  ASSERT_EQ(w.input->dragList().size(), 2u) << "0.5 up past the turn makes a corner";
  EXPECT_NEAR(w.input->dragList()[0].x, 2, kEps);
  EXPECT_NEAR(w.input->dragList()[0].y, 0, kEps);
  w.step(2);
  EXPECT_EQ(w.input->dragList().size(), 2u) << "0.2 left past the next turn is too short";
  w.step();
  ASSERT_EQ(w.input->dragList().size(), 3u) << "0.5 left is far enough";
  EXPECT_NEAR(w.input->dragList()[1].x, 2, kEps);
  EXPECT_NEAR(w.input->dragList()[1].y, 1, kEps);
}

TEST(PlayerInputConsecutive, CornersComeFromTheStrokeAtAnyFrameRateAndSpeed) {
  // Strokes through `points` (offsets from the press) at a steady speed, played in seconds and
  // so sampled once per frame; the player stands at the origin, so the corners are offsets too.
  struct Shape {
    const char* name;
    std::vector<Vec2> points;
    std::vector<Vec2> corners;
  };
  const Shape shapes[] = {
      {"Straight", {{0, 0}, {4, 0}}, {}},
      {"GentleBend", {{0, 0}, {3, 0}, {5.6f, 1.5f}}, {}},  // 30 degrees: under the angle
      {"ShortJog", {{0, 0}, {3, 0}, {3, 0.2f}}, {}},       // under consecSwipeDelta past the turn
      {"L", {{0, 0}, {3, 0}, {3, 3}}, {{3, 0}}},
      {"Z", {{0, 0}, {3, 0}, {0, -3}, {3, -3}}, {{3, 0}, {0, -3}}},
      {"Hairpin", {{0, 0}, {3, 0}, {1, 0}}, {{3, 0}}},
  };
  const Vec2 press{1, 1};
  for (const Shape& shape : shapes) {
    std::vector<std::vector<Vec2>> found;  // the corners of every run of this shape
    for (float speed : {3.f, 24.f}) {
      for (int fps : {30, 60, 120}) {
        SCOPED_TRACE(std::string(shape.name) + " at " + std::to_string(speed) + " units/s, " +
                     std::to_string(fps) + " fps");
        PlayerWorld w(Type::Consecutive);
        w.dt = 1.0 / fps;
        InputScript s;
        s.clock = InputScript::Clock::Seconds;
        s.press(0, press, true);
        double t = 0;
        for (std::size_t i = 1; i < shape.points.size(); ++i) {
          t += Vec2::distance(shape.points[i - 1], shape.points[i]) / speed;
          s.dragTo(t, press + shape.points[i], true);
        }
        s.release(t + 1);
        w.play(s);
        w.step(static_cast<int>(t * fps) + 3);
        ASSERT_TRUE(w.input->inDrag());
        const std::vector<Vec2>& path = w.input->dragList();
        ASSERT_EQ(path.size(), shape.corners.size() + 1);
        EXPECT_LT(Vec2::distance(path.back(), shape.points.back()), kEps) << "the live end";
        const float sample = speed / static_cast<float>(fps);
        for (std::size_t i = 0; i < shape.corners.size(); ++i)
          EXPECT_LT(Vec2::distance(path[i], shape.corners[i]), sample + kEps) << "corner " << i;
        found.emplace_back(path.begin(), path.end() - 1);
      }
    }
    // Slow and fast agree: a fast stroke at 30 fps is the coarsest one (0.8 units a sample).
    for (const auto& corners : found) {
      ASSERT_EQ(corners.size(), found.front().size()) << shape.name;
      for (std::size_t i = 0; i < corners.size(); ++i)
        EXPECT_LT(Vec2::distance(corners[i], found.front()[i]), 0.8f + 0.1f + kEps) << shape.name;
    }
  }
}

TEST(PlayerInputConsecutive, ThreeCornersAreDashedInOrderAndTheCapRestored) {
  PlayerWorld w(Type::Consecutive);
  const InputScript path = threeCornerPath();
  w.play(path);
  w.step(static_cast<int>(path.length()));
  ASSERT_EQ(w.input->dragList().size(), 4u);
  const std::vector<Vec2> corners = w.input->dragList();
  w.step();  // the release: the first leg
  EXPECT_NEAR(w.controller->maxVelocity, 2 * 3, kEps) << "the cap is the leg speed";

  std::vector<Vec2> reached;  // the player's position each time a corner is dropped
  std::size_t size = w.input->dragList().size();
  for (int i = 0; i < 600 && w.controller->maxVelocity != w.controller->maxVelocityOrg(); ++i) {
    w.step();
    if (w.input->dragList().size() != size) {
      size = w.input->dragList().size();
      reached.push_back(w.controller->lastPos());
      // Each new leg heads for the next corner.
      const Vec2 toward = (w.input->dragList().front() - w.position()).normalized();
      EXPECT_GT(Vec2::dot(w.velocity().normalized(), toward), 0.9f);
    }
  }
  ASSERT_EQ(reached.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_LT(Vec2::distance(reached[i], corners[i]), 0.5f) << i;
  EXPECT_EQ(w.controller->maxVelocity, w.controller->maxVelocityOrg());
  EXPECT_LT(Vec2::distance(w.position(), corners[3]), 0.5f);
}

TEST(PlayerInputConsecutive, AWallContactMovesOnToTheNextCorner) {
  // A corner at (4, 0), then up; a wall across the first leg at x = 1.5.
  PlayerWorld w(Type::Consecutive, Json::object(), Json::object(),
                Json::array({test::wall(50, {1.5f, -3}, {1.5f, 3})}));
  w.play(InputScript()
             .press(0, {-1, 1}, true)
             .moveTo(10, {-1, 1}, true)
             .dragTo(18, {3, 1}, true)
             .moveTo(28, {3, 1}, true)
             .dragTo(32, {3, 3}, true)
             .release(33));
  w.step(34);
  ASSERT_EQ(w.input->dragList().size(), 2u);
  for (int i = 0; i < 120 && w.input->dragList().size() == 2; ++i) w.step();
  ASSERT_EQ(w.input->dragList().size(), 1u);
  EXPECT_LT(w.position().x, 1.5f);
  EXPECT_GT(w.velocity().y, 0) << "the next leg starts at the wall";
}

TEST(PlayerInputConsecutive, ATapIsNoPathAndLeavesTheSlideAlone) {
  // Away from the playfield's origin, sliding to the right: a tap within one frame, and one
  // that is released on the frame after its press, neither dash nor stop the player.
  for (bool sameFrame : {true, false}) {
    SCOPED_TRACE(sameFrame);
    PlayerWorld w(Type::Consecutive);
    w.rb->setPosition({5, 5});
    w.rb->setVelocity({4, 0});
    w.play(InputScript().press(0, {5.5f, 5}, true).release(sameFrame ? 0 : 1));
    w.step(3);
    EXPECT_FALSE(w.input->inDrag());
    EXPECT_FALSE(w.controller->inSlash()) << "no dash";
    EXPECT_EQ(w.controller->maxVelocity, w.controller->maxVelocityOrg());
    const Vec2 v = w.velocity();
    EXPECT_GT(v.x, 2) << "still sliding right, not flung towards (0, 0)";
    EXPECT_NEAR(v.y, 0, kEps);
  }
}

TEST(PlayerInputDisabled, SwitchedOffMidTouchLeavesNothingBehind) {
  // The room transition and a win switch the input off while the finger may be aiming; the
  // finger stays down through the switch-off and the switch-on and is lifted afterwards.
  struct Case {
    const char* name;
    Type type;
    InputScript script;
  };
  const Case cases[] = {
      {"Tactical", Type::Tactical,
       InputScript().press(0, {1, 1}, true).moveTo(1, {1, 2}, true).release(60)},
      {"MixedHeld", Type::Mixed,
       InputScript().press(0, {1, 1}, true).moveTo(1, {1, 2}, true).release(60)},
      {"Consecutive", Type::Consecutive,
       InputScript().press(0, {1, 1}, true).dragTo(10, {3, 1}, true).release(60)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerWorld w(c.type, {{"tacticalSlowMo", 0.25}});
    w.play(c.script);
    w.step(30);
    ASSERT_TRUE(w.input->inDrag());
    ASSERT_GT(w.line->positionCount(), 0);
    ASSERT_TRUE(w.charging());
    ASSERT_FLOAT_EQ(w.timeScale(), 0.25f);

    w.input->setEnabled(false);
    EXPECT_FALSE(w.input->inDrag());
    EXPECT_EQ(w.line->positionCount(), 0) << "the aim line";
    EXPECT_FALSE(w.charging()) << "the charge pose";
    EXPECT_FLOAT_EQ(w.timeScale(), 1) << "the aiming slow motion";
    EXPECT_FALSE(w.effects->isInSlowmo());
    EXPECT_TRUE(w.input->dragList().empty()) << "the path";
    w.step(5);
    w.input->setEnabled(true);
    w.step(10);
    EXPECT_EQ(w.line->positionCount(), 0) << "the old touch does not aim again";
    EXPECT_FLOAT_EQ(w.timeScale(), 1);
    w.step(30);  // the release
    EXPECT_FALSE(w.controller->inSlash()) << "nor dash when lifted";
    EXPECT_NEAR(w.velocity().length(), 0, kEps);
  }
}

TEST(PlayerInputCancelled, ATouchTheSystemTakesAwayEndsTheDragWithoutADash) {
  // The same drag that would dash, ended by the system instead of the finger: mid-drag, or in
  // the very frame it began.
  struct Case {
    const char* name;
    Type type;
    InputScript script;
  };
  const Case cases[] = {
      {"Tactical", Type::Tactical,
       InputScript().press(0, {1, 1}, true).moveTo(1, {1, 3}, true).cancel(5)},
      {"MixedHeld", Type::Mixed,
       InputScript().press(0, {1, 1}, true).moveTo(1, {1, 3}, true).cancel(25)},
      {"MixedFlick", Type::Mixed, InputScript().press(0, {1, 1}, true).cancel(0)},
      {"Consecutive", Type::Consecutive,
       InputScript().press(0, {1, 1}, true).dragTo(10, {3, 1}, true).cancel(30)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerWorld w(c.type, {{"tacticalSlowMo", 0.25}});
    w.play(c.script);
    w.step(40);
    EXPECT_FALSE(w.input->inDrag());
    EXPECT_FALSE(w.controller->inSlash());
    EXPECT_NEAR(w.velocity().length(), 0, kEps);
    EXPECT_EQ(w.line->positionCount(), 0) << "the aim line";
    EXPECT_FALSE(w.charging()) << "the charge pose";
    EXPECT_FLOAT_EQ(w.timeScale(), 1) << "the aiming slow motion";
    EXPECT_TRUE(w.input->dragList().empty()) << "the path";
  }
}

TEST(PlayerInputDisabled, AWaitingHitStopKeepsItsFreeze) {
  PlayerWorld w(Type::Tactical, {{"tacticalSlowMo", 0.25}});
  w.play(InputScript().press(0, {1, 1}, true).moveTo(1, {1, 2}, true).release(60));
  w.step(5);
  w.hitStop->Stop(1);
  w.input->setEnabled(false);
  EXPECT_FLOAT_EQ(w.timeScale(), 0);
  EXPECT_EQ(w.line->positionCount(), 0);
}

TEST(PlayerInputTypes, SwapInputCyclesWithoutTactical) {
  PlayerWorld w(Type::Tactical);
  EXPECT_EQ(w.input->getInputName(), "Tactical");
  auto* perm = w.app.subsystem<engine::AssetDatabase>().load<common::variables::IntVariable>(
      PlayerInput::kInputTypeAsset);
  const std::vector<std::pair<std::string, int>> expected = {
      {"Action", 1}, {"Mixed", 2}, {"Consecutive", 3}, {"Action", 1}, {"Mixed", 2}};
  for (const auto& [name, value] : expected) {
    EXPECT_EQ(w.input->swapInput(), name);
    EXPECT_EQ(perm->Value(), value);
    EXPECT_EQ(w.input->typeCurr(), w.input->type());
  }
}

TEST(PlayerInputTypes, AStoredValueOutsideTheTypesFallsBackToTactical) {
  engine::LogCapture log;
  PlayerWorld w(static_cast<Type>(7));
  EXPECT_EQ(w.input->type(), Type::Tactical);
  EXPECT_TRUE(log.contains("typePerm holds 7"));
}

TEST(PlayerInputTypes, WriteInputTypeTakesTheNamesOnly) {
  PlayerWorld w(Type::Tactical);
  auto* perm = w.app.subsystem<engine::AssetDatabase>().load<common::variables::IntVariable>(
      PlayerInput::kInputTypeAsset);
  EXPECT_TRUE(PlayerInput::writeInputType("Consecutive"));
  EXPECT_EQ(perm->Value(), 3);
  EXPECT_FALSE(PlayerInput::writeInputType("consecutive"));
  EXPECT_EQ(perm->Value(), 3);
}

TEST(PlayerInputBadInput, ATapWithinOneFrameIsPressedAndReleased) {
  // Down and up between two frames: the drag must not stay open until the next touch.
  PlayerWorld w(Type::Mixed, Json::object(), Json::object(), Json::array(), 0);
  w.rb->setVelocity({4, 0});
  w.play(InputScript().press(0, {1, 1}, true).release(0));
  w.step();
  EXPECT_FALSE(w.input->inDrag());
  EXPECT_TRUE(w.controller->inSlash()) << "a Mixed tap dashes";
  EXPECT_NEAR(w.velocity().x, 2, 0.01f) << "with no direction it only keeps half the speed";
}

TEST(PlayerInputBadInput, AZeroDragNeverMakesNaN) {
  for (Type type : {Type::Tactical, Type::Mixed, Type::Consecutive}) {
    SCOPED_TRACE(static_cast<int>(type));
    PlayerWorld w(type);
    w.play(InputScript().press(0, {0, 0}, true).release(2));
    w.step(10);
    const Vec2 v = w.velocity();
    EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
    const auto q = w.visuals->model()->rotation();
    EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.w));
    const auto s = w.visuals->model()->localScale();
    EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y));
  }
}

TEST(PlayerInputBadInput, APressOnAHudButtonNeitherAimsNorDashes) {
  // A screen-space button over the lower half of the screen; the press at (1, -3) lands on it.
  const Json button = Json::array({
      {{"id", 90}, {"name", "HUD"}, {"components", {{{"type", "Canvas"}}}}},
      {{"id", 91},
       {"name", "Button"},
       {"parent", 90},
       {"components",
        {{{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 0.5}}},
         {{"type", "Image"}},
         {{"type", "Button"}}}}},
  });
  PlayerWorld w(Type::Tactical, {{"tacticalSlowMo", 0.25}}, Json::object(), button);
  w.play(InputScript().press(0, {1, -3}, true).moveTo(1, {1, -5}, true).release(5));
  w.step(8);
  EXPECT_FALSE(w.input->inDrag());
  EXPECT_FLOAT_EQ(w.timeScale(), 1);
  EXPECT_FALSE(w.controller->inSlash());
  // The same touch above the button is the player's.
  w.play(InputScript().press(0, {1, 3}, true).moveTo(1, {1, 1}, true).release(5));
  w.step(3);
  EXPECT_TRUE(w.input->inDrag());
}

}  // namespace
