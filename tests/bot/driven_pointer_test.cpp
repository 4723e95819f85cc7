// The pointer driven from code, frame by frame: what the bot plays through.

#include <gtest/gtest.h>

#include "engine/core/application.hpp"
#include "engine/core/screen.hpp"
#include "engine/input/input.hpp"

namespace {

using engine::Input;
using engine::Vec2;

// One frame's pointer state as a single value, so a table row can state all four expectations
// together.
struct Edges {
  bool down, held, up;
  Vec2 position;
};

Edges edges(const Input& in) {
  return {in.pointerDown(), in.pointerHeld(), in.pointerUp(), in.pointerPosition()};
}

engine::InputEvent mouseButton(bool down, float x, float y) {
  return {down ? engine::InputEvent::Kind::MouseDown : engine::InputEvent::Kind::MouseUp, {x, y}};
}

// `input` refers into `app`, so `app` has to stay declared before it. The screen reset in the
// constructor body runs after both members are built.
struct DrivenPointer : ::testing::Test {
  DrivenPointer() { engine::Screen::reset(); }
  engine::Application app{engine::ApplicationConfig{}};
  Input& input = app.subsystem<Input>();
  void step() { app.step(1.0 / 60); }
};

TEST_F(DrivenPointer, PressDragReleaseGivesOneEdgeEach) {
  struct Frame {
    Vec2 at;
    bool pressed;
    Edges expected;
  };
  // Each row is driven, stepped, then compared. Rows 1 and 2 share a position: holding still must
  // keep `held` without a second `down`. In row 3 `up` comes with `held` already false and at the
  // new position, (300, 400), not where the finger last rested; row 4 shows that the edge is gone
  // a frame later.
  const Frame frames[] = {
      {{100, 200}, true, {true, true, false, {100, 200}}},
      {{150, 260}, true, {false, true, false, {150, 260}}},
      {{150, 260}, true, {false, true, false, {150, 260}}},
      {{300, 400}, false, {false, false, true, {300, 400}}},
      {{310, 410}, false, {false, false, false, {310, 410}}},
  };
  for (std::size_t i = 0; i < std::size(frames); ++i) {
    input.drivePointer(frames[i].at, frames[i].pressed);
    step();
    const Edges e = edges(input);
    const Edges& x = frames[i].expected;
    EXPECT_EQ(e.down, x.down) << "frame " << i;
    EXPECT_EQ(e.held, x.held) << "frame " << i;
    EXPECT_EQ(e.up, x.up) << "frame " << i;
    EXPECT_EQ(e.position, x.position) << "frame " << i;
  }
}

// Both calls land before the same step, so neither may overwrite the other: the frame reports
// `down` and `up` together, with `held` false. The second step checks that both edges last one
// frame only.
TEST_F(DrivenPointer, APressAndAReleaseBeforeOneFrameAreATap) {
  input.drivePointer({40, 50}, true);
  input.drivePointer({40, 50}, false);
  step();
  EXPECT_TRUE(input.pointerDown());
  EXPECT_TRUE(input.pointerUp());
  EXPECT_FALSE(input.pointerHeld());
  step();
  EXPECT_FALSE(input.pointerDown());
  EXPECT_FALSE(input.pointerUp());
}

TEST_F(DrivenPointer, TheMouseIsIgnoredWhileDrivenAndBackAfterwards) {
  // Driving with the finger up already shuts the mouse out, so the click at (500, 500) gives
  // neither an edge nor a position.
  input.drivePointer({10, 10}, false);
  input.handleEvent(mouseButton(true, 500, 500));
  step();
  EXPECT_FALSE(input.pointerDown());
  EXPECT_EQ(input.pointerPosition(), Vec2(10, 10));
  input.handleEvent(mouseButton(false, 500, 500));

  // Giving it back with the finger down lets go at once, where the finger was.
  input.drivePointer({20, 30}, true);
  step();
  ASSERT_TRUE(input.pointerHeld());
  input.stopDriving();
  EXPECT_FALSE(input.isDriven());
  // `isDriven` turns false at once, but the release edge is read only after the next step.
  step();
  EXPECT_TRUE(input.pointerUp());
  EXPECT_EQ(input.pointerPosition(), Vec2(20, 30));

  input.handleEvent(mouseButton(true, 70, 80));
  step();
  EXPECT_TRUE(input.pointerDown());
  EXPECT_EQ(input.pointerPosition(), Vec2(70, 80));
}

TEST_F(DrivenPointer, APlayingScriptWinsOverIt) {
  engine::InputScript script;
  script.press(0, {5, 6}).release(2);
  input.play(script);
  // Script and driver both press before the same frame, so only the position tells which one won:
  // (5, 6) is the script's.
  input.drivePointer({900, 900}, true);
  step();
  EXPECT_TRUE(input.pointerDown());
  EXPECT_EQ(input.pointerPosition(), Vec2(5, 6));
}

}  // namespace
