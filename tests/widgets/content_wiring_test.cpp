// Widgets as content authors them: read from a scene file, clicked through the game's input
// (a scripted tap), calling the methods their events name.

#include <gtest/gtest.h>

#include <string>

#include "engine/assets/content.hpp"
#include "engine/input/input.hpp"
#include "engine/widgets/button.hpp"
#include "engine/widgets/slider.hpp"
#include "engine/widgets/text_label.hpp"
#include "engine/widgets/toggle.hpp"
#include "support/temp_dir.hpp"
#include "widgets/widget_fixture.hpp"

namespace {

// Events name their target by object id and component type. The button comes before objects 3, 4
// and 5, so its references can be resolved only once the later objects are known. The three
// arguments are a bool, a number and a string, and each differs from the state its target starts
// with, so each call leaves a visible trace.
constexpr char kScene[] = R"({"objects": [
  {"id": 1, "name": "HUD", "components": [{"type": "Canvas"}, {"type": "CanvasGroup", "alpha": 0.8}]},
  {"id": 2, "name": "Continue", "parent": 1, "components": [
    {"type": "RectTransform", "anchoredPosition": [0, -600], "sizeDelta": [400, 150]},
    {"type": "Image", "color": "#203040"},
    {"type": "Button", "onClick": [
      {"target": {"object": 3, "component": "Toggle"}, "method": "setIsOn", "argument": false},
      {"target": {"object": 4, "component": "Slider"}, "method": "setValue", "argument": 0.75},
      {"target": {"object": 5, "component": "TextLabel"}, "method": "setText", "argument": "x2"}]}]},
  {"id": 3, "name": "Sound", "parent": 1, "components": [
    {"type": "RectTransform"}, {"type": "Image"}, {"type": "Toggle", "isOn": true}]},
  {"id": 4, "name": "Progress", "parent": 1, "components": [
    {"type": "RectTransform", "sizeDelta": [600, 40]}, {"type": "Slider", "value": 0.25}]},
  {"id": 5, "name": "Combo", "parent": 1, "components": [
    {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1]},
    {"type": "TextLabel", "text": "3<size=70%>/10", "alignment": "Center", "fontSize": 90}]}
]})";

TEST(ContentWidgets, AScriptedTapOnAnAuthoredButtonCallsItsWiredMethods) {
  // Declared before the application, so the directory outlives it.
  const testsupport::TempDir dir("widgets");
  dir.write("scenes/hud.scene.json", kScene);
  // The name listed here is the one loadScene takes, and it matches the scene file's name without
  // its extension.
  dir.write("build.json", R"({"scenes": ["hud"]})");

  // Capturing starts before the application exists, so errors from installing content and loading
  // the scene are both caught.
  engine::LogCapture log;
  engine::ApplicationConfig config;
  config.contentDir = dir.string();
  engine::Application app(config);
  engine::Screen::setSize(540, 960);  // the desktop window: half the reference
  ASSERT_TRUE(engine::installContent(app));
  ASSERT_TRUE(app.scenes().loadScene("hud"));
  EXPECT_TRUE(log.errors().empty()) << log.errors().front();

  auto* toggle = app.scenes().findObjectOfType<engine::widgets::Toggle>();
  auto* slider = app.scenes().findObjectOfType<engine::widgets::Slider>();
  auto* label = app.scenes().findObjectOfType<engine::widgets::TextLabel>();
  ASSERT_TRUE(toggle && slider && label);
  EXPECT_TRUE(toggle->isOn());
  EXPECT_FLOAT_EQ(slider->value(), 0.25f);

  // The button's centre: 600 reference units below the middle, at half scale.
  engine::InputScript tap;
  // In pixels the button is 200 by 75 around (270, 180), so the tap lands well inside it. After
  // three steps the press has happened and the release has not; after six, both have.
  tap.press(2, {270, 480 - 300}).release(4);
  app.subsystem<engine::Input>().play(tap);
  for (int i = 0; i < 3; ++i) app.step(1.0 / 60);
  // The click belongs to the release, so a press alone must change nothing.
  EXPECT_TRUE(toggle->isOn()) << "pressed, not yet released";
  for (int i = 0; i < 3; ++i) app.step(1.0 / 60);
  EXPECT_FALSE(toggle->isOn());
  EXPECT_FLOAT_EQ(slider->value(), 0.75f);
  EXPECT_EQ(label->text(), "x2");
  // The screen size is static state and would carry over into the next test.
  engine::Screen::reset();
}

}  // namespace
