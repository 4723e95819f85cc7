// SDL's events in the runtime's terms: where the pointer lands in the letterboxed view, what the
// input model never sees, and where the keys go (quitting, the back key, a focused field).

#include "engine/platform/sdl_events.hpp"

#include <SDL2/SDL_events.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/application.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/sdl_window.hpp"
#include "engine/widgets/int_input_field.hpp"
#include "engine/widgets/text_label.hpp"
#include "support/sdl_events.hpp"
#include "widgets/widget_fixture.hpp"

namespace {

using engine::InputEvent;
using engine::platform::PixelRect;
using engine::platform::WindowGeometry;
using Kind = engine::InputEvent::Kind;
using testsupport::finger;
using testsupport::ofType;
using testsupport::windowEvent;

// Builds SDL events by hand and checks what toInputEvent makes of them, and where dispatchEvent
// sends them: to the input model, to a focused field or to the quit request. The builders zero the
// whole event and fill in the few fields a test needs, and geometry() supplies the window that
// positions are converted with. Tests of toInputEvent need no application. Those of dispatchEvent
// do, and they read the input model only after a step.
SDL_Event mouseButton(bool down, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.which = which;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}
SDL_Event mouseMove(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}
// `repeat` marks the events of a key held down. toInputEvent gives nothing for them, yet a focused
// field must still receive them through dispatchEvent.
SDL_Event keyEvent(bool down, SDL_Keycode sym, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.sym = sym;
  e.key.repeat = repeat;
  return e;
}
SDL_Event text(const char* typed) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  // The event holds a fixed array; snprintf cuts longer text to fit and still ends it with a NUL.
  std::snprintf(e.text.text, sizeof e.text.text, "%s", typed);
  return e;
}

/// A window of `width` x `height` points whose drawable has `density` pixels per point.
WindowGeometry geometry(int width, int height, int density = 1) {
  WindowGeometry g;
  g.windowWidth = width;
  g.windowHeight = height;
  g.drawableWidth = width * density;
  g.drawableHeight = height * density;
  // The view is measured in drawable pixels, not in window points. For 540 x 960 points at density
  // 2 the drawable is 1080 x 1920, which the 9:16 view fills exactly.
  g.view = WindowGeometry::letterbox(g.drawableWidth, g.drawableHeight, 9.f / 16.f);
  return g;
}

TEST(WindowGeometry, TheViewKeepsItsAspectCentredInAnyDrawable) {
  // The side that limits the view is kept and the other follows from the aspect, with the rest
  // split evenly. For 800 x 600 the width is 600 * 9 / 16 = 337.5, rounded to 338, and x is (800 -
  // 338) / 2 = 231. For 540 x 2000 the height is 540 * 16 / 9 = 960, and y is (2000 - 960) / 2 =
  // 520. An empty drawable still gives a view of 1 x 1, never a zero size.
  struct Case {
    int width, height;
    PixelRect view;
  } cases[] = {
      {1080, 1920, {0, 0, 1080, 1920}},
      {800, 600, {231, 0, 338, 600}},   // bars left and right
      {540, 2000, {0, 520, 540, 960}},  // bars above and below
      {0, 0, {0, 0, 1, 1}},             // a window minimised to nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    const PixelRect r = WindowGeometry::letterbox(c.width, c.height, 9.f / 16.f);
    EXPECT_EQ(r.x, c.view.x);
    EXPECT_EQ(r.y, c.view.y);
    EXPECT_EQ(r.width, c.view.width);
    EXPECT_EQ(r.height, c.view.height);
  }
}

TEST(SdlEvents, ThePointerLandsInViewPixelsFromTheBottomLeft) {
  // Positions are scaled to drawable pixels, shifted by the view's corner and flipped so that y
  // grows upwards. The press at (100, 950) with density 2 becomes (200, 1920 - 1900) = (200, 20).
  // Over the left bar x is 100 - 231 = -131: points outside the view are not clamped. An empty
  // `expected` means that the event must be dropped.
  struct Case {
    const char* what;
    WindowGeometry window;
    SDL_Event event;
    std::optional<InputEvent> expected;
  };
  // Touches arrive as fractions of the window: 0.5 of 800 is 400, less the bar of 231 gives 169,
  // and 0.25 from the top of 600 gives 600 - 150 = 450. The copies SDL makes between mouse and
  // touch must be dropped, or one press would count twice.
  const Case cases[] = {
      {"a press, on a display of two pixels per point", geometry(540, 960, 2),
       mouseButton(true, 100, 950), InputEvent{Kind::MouseDown, {200, 20}}},
      {"a release", geometry(540, 960), mouseButton(false, 5, 0),
       InputEvent{Kind::MouseUp, {5, 960}}},
      {"a move over the bar of a wide window", geometry(800, 600), mouseMove(100, 300),
       InputEvent{Kind::MouseMove, {-131, 300}}},
      {"the right button", geometry(540, 960), mouseButton(true, 1, 1, 0, SDL_BUTTON_RIGHT),
       std::nullopt},
      {"SDL's mouse copy of a touch", geometry(540, 960),
       mouseButton(true, 1, 1, SDL_TOUCH_MOUSEID), std::nullopt},
      {"its move", geometry(540, 960), mouseMove(1, 1, SDL_TOUCH_MOUSEID), std::nullopt},
      {"a touch, as fractions of the window", geometry(800, 600),
       finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f), InputEvent{Kind::TouchDown, {169, 450}}},
      {"SDL's touch copy of the mouse", geometry(540, 960),
       finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f, SDL_MOUSE_TOUCHID), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto got = engine::platform::toInputEvent(c.event, c.window);
    // Ends the test on a mismatch, so that below both optionals are either empty or safe to
    // dereference.
    ASSERT_EQ(got.has_value(), c.expected.has_value());
    if (!got) continue;
    EXPECT_EQ(got->kind, c.expected->kind);
    EXPECT_NEAR(got->position.x, c.expected->position.x, 1e-3f);
    EXPECT_NEAR(got->position.y, c.expected->position.y, 1e-3f);
  }
  // The table compares only kind and position, so the finger's id is checked here.
  const auto touch =
      engine::platform::toInputEvent(finger(SDL_FINGERMOTION, 9, 0, 0), geometry(540, 960));
  ASSERT_TRUE(touch);
  EXPECT_EQ(touch->kind, Kind::TouchMove);
  EXPECT_EQ(touch->finger, 9);
}

TEST(SdlEvents, KeysPassWithoutAutoRepeatAndLosingFocusIsSaid) {
  const WindowGeometry g = geometry(540, 960);
  auto down = engine::platform::toInputEvent(keyEvent(true, SDLK_SPACE), g);
  ASSERT_TRUE(down);
  EXPECT_EQ(down->kind, Kind::KeyDown);
  EXPECT_EQ(down->key, ' ');
  EXPECT_FALSE(engine::platform::toInputEvent(keyEvent(true, SDLK_SPACE, true), g));
  auto up = engine::platform::toInputEvent(keyEvent(false, SDLK_LSHIFT), g);
  ASSERT_TRUE(up);
  EXPECT_EQ(up->kind, Kind::KeyUp);
  // Shift has no printable character to compare with, so the key is checked through its script
  // name.
  EXPECT_EQ(engine::InputScript::keyName(up->key), "Left Shift");
  auto lost = engine::platform::toInputEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), g);
  ASSERT_TRUE(lost);
  EXPECT_EQ(lost->kind, Kind::FocusLost);
  EXPECT_FALSE(engine::platform::toInputEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), g));
  // Quitting is not input: toInputEvent gives nothing for it, and dispatchEvent handles it.
  EXPECT_FALSE(engine::platform::toInputEvent(ofType(SDL_QUIT), g));
}

TEST(SdlEvents, ClosingTheWindowQuitsAndEscapeIsTheBackKey) {
  const WindowGeometry g = geometry(540, 960);
  {
    engine::Application app;
    engine::platform::dispatchEvent(app, ofType(SDL_QUIT), g);
    EXPECT_TRUE(app.quitRequested());
  }
  {
    engine::Application app;
    engine::platform::dispatchEvent(app, keyEvent(true, SDLK_ESCAPE), g);
    EXPECT_TRUE(app.quitRequested());
  }
  // Claimed by the game's screen flow, it only reaches the input model.
  engine::Application app;
  // The same key press asked to quit in the block above; with the claim in place it must not.
  app.claimBackKey(true);
  engine::platform::dispatchEvent(app, keyEvent(true, SDLK_ESCAPE), g);
  engine::platform::dispatchEvent(app, mouseButton(true, 100, 950), g);
  EXPECT_FALSE(app.quitRequested());
  // The input model is read after a step has run on the dispatched events.
  app.step(1.0 / 60);
  auto& input = app.subsystem<engine::Input>();
  EXPECT_TRUE(input.keyDown(SDLK_ESCAPE));
  EXPECT_TRUE(input.pointerDown());
  // The window is 960 high at one pixel per point, so y = 950 from the top is 10 from the bottom.
  EXPECT_EQ(input.pointerPosition(), engine::Vec2(100, 10));
}

TEST(SdlEvents, AFocusedFieldTakesTheTypingAndEscapeEndsItsEdit) {
  test::WidgetScene ui;
  engine::widgets::Image& box = ui.image("field", {0, 0}, {300, 100});
  auto& field = box.sceneObject().addComponent<engine::widgets::IntInputField>();
  field.textComponent = &ui.rect("text", {}, {300, 100}, &box.sceneObject())
                             .addComponent<engine::widgets::TextLabel>();
  std::vector<std::string> ended;
  // Records the text handed over at the end of each edit; `ended` is captured by reference and
  // read after the events are sent.
  field.onEndEdit.addListener([&](std::string t) { ended.push_back(t); });
  const WindowGeometry g = geometry(1080, 1920);
  auto send = [&](const SDL_Event& e) { engine::platform::dispatchEvent(ui.app, e, g); };

  send(text("4"));
  EXPECT_EQ(field.text(), "") << "no field has the keyboard yet";
  ui.widgets.setFocus(&field);
  send(text("123"));
  send(keyEvent(true, SDLK_BACKSPACE));
  send(keyEvent(true, SDLK_BACKSPACE, true));  // held down: each repeat deletes one more
  // "123" less two deletions leaves "1", so the repeated backspace did count.
  EXPECT_EQ(field.text(), "1");
  send(keyEvent(true, SDLK_RETURN));
  EXPECT_EQ(ended, (std::vector<std::string>{"1"}));

  // Return ended the edit, so the field needs the focus again. It keeps its text, and typing 9
  // after "1" gives "19".
  ui.widgets.setFocus(&field);
  send(text("9"));
  // The keypad's Enter has a key code of its own and must end the edit just like Return.
  send(keyEvent(true, SDLK_KP_ENTER));
  EXPECT_EQ(ended.back(), "19");

  // Escape gives up the edit, and does not quit the game while a field has the keyboard.
  ui.widgets.setFocus(&field);
  // The text is "195" at this point; Escape puts back the "19" that the edit started from.
  send(text("5"));
  send(keyEvent(true, SDLK_ESCAPE));
  EXPECT_FALSE(ui.app.quitRequested());
  EXPECT_FALSE(field.isFocused());
  EXPECT_EQ(field.text(), "19");
  // The first Escape took the focus away, so this one finds no field and acts as the back key.
  send(keyEvent(true, SDLK_ESCAPE));
  EXPECT_TRUE(ui.app.quitRequested());
}

}  // namespace
