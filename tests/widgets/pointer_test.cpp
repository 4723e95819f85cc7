// The primary pointer on widgets: the topmost one takes it, groups that do not block let it
// through, and each kind of widget does its part (clicks, drags, scrolls, toggles, typing).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/widgets/button.hpp"
#include "engine/widgets/canvas_group.hpp"
#include "engine/widgets/int_input_field.hpp"
#include "engine/widgets/scroll_view.hpp"
#include "engine/widgets/slider.hpp"
#include "engine/widgets/text_label.hpp"
#include "engine/widgets/toggle.hpp"
#include "widgets/widget_fixture.hpp"

namespace {

using engine::Vec2;
using engine::widgets::Button;
using engine::widgets::CanvasGroup;
using engine::widgets::Image;
using engine::widgets::IntInputField;
using engine::widgets::ScrollView;
using engine::widgets::Slider;
using engine::widgets::Toggle;

class Pointer : public ::testing::Test {
 protected:
  test::WidgetScene ui;
  std::vector<std::string> clicks;

  Button& button(const std::string& name, Vec2 centre, Vec2 size,
                 engine::SceneObject* parent = nullptr) {
    Image& img = ui.image(name.c_str(), centre, size, parent);
    auto& b = img.sceneObject().addComponent<Button>();
    b.onClick.addListener([this, name] { clicks.push_back(name); });
    return b;
  }
};

TEST_F(Pointer, TheTopmostWidgetTakesThePressAndAReleaseOverItClicks) {
  button("below", {0, 0}, {400, 400});
  button("above", {100, 0}, {200, 200});  // a later sibling draws on top
  ui.tap({150, 0});
  ui.tap({-150, 0});
  ui.tap({600, 0});  // off every widget
  EXPECT_EQ(clicks, (std::vector<std::string>{"above", "below"}));

  // A press that leaves the button before it ends is no click.
  ui.press({-150, 0});
  ui.hold({-150, 300});
  ui.release({-150, 300});
  EXPECT_EQ(clicks.size(), 2u);

  // Canvases on top come later in sorting order, whatever their creation order.
  engine::SceneObject& top = ui.scene.createObject("front canvas");
  top.addComponent<engine::widgets::Canvas>().sortingOrder = 5;
  button("front", {-150, 0}, {100, 100}, &top);
  ui.canvas.sortingOrder = 1;
  ui.tap({-150, 0});
  EXPECT_EQ(clicks.back(), "front");
}

TEST_F(Pointer, AGroupThatDoesNotBlockLetsThePressThroughAndOneNotInteractableSwallowsIt) {
  button("back", {0, 0}, {400, 400});
  engine::SceneObject& overlay = ui.rect("overlay", {0, 0}, {1080, 1920});
  auto& group = overlay.addComponent<CanvasGroup>();
  ui.image("veil", {0, 0}, {1080, 1920}, &overlay);  // e.g. a flash over the whole screen

  group.blocksRaycasts = true;
  ui.tap({0, 0});
  EXPECT_TRUE(clicks.empty()) << "the veil is on top and takes the press";
  EXPECT_TRUE(ui.widgets.isPointerOverWidget());

  group.blocksRaycasts = false;
  ui.tap({0, 0});
  EXPECT_EQ(clicks, (std::vector<std::string>{"back"}));

  // A button under a group that is not interactable stops the press but does not click.
  group.blocksRaycasts = true;
  group.interactable = false;
  Button& inner = button("inner", {0, 0}, {200, 200}, &overlay);
  ui.tap({0, 0});
  EXPECT_EQ(clicks.size(), 1u);
  // Nor does a button whose own switch is off.
  group.interactable = true;
  inner.interactable = false;
  ui.tap({0, 0});
  EXPECT_EQ(clicks.size(), 1u);
  inner.interactable = true;
  ui.tap({0, 0});
  EXPECT_EQ(clicks.back(), "inner");
}

TEST_F(Pointer, AHiddenOrShrunkWidgetTakesNoPress) {
  Button& b = button("b", {0, 0}, {200, 200});
  b.sceneObject().transform().setLocalScale({0, 0, 0});  // a popup before its scale tween
  ui.tap({0, 0});
  b.sceneObject().transform().setLocalScale({1, 1, 1});
  b.sceneObject().getComponent<Image>()->raycastTarget = false;
  ui.tap({0, 0});
  EXPECT_TRUE(clicks.empty());
}

TEST_F(Pointer, ASliderFollowsTheDragAlongItsRectangle) {
  Image& track = ui.image("track", {0, 0}, {600, 40});
  auto& slider = track.sceneObject().addComponent<Slider>();
  slider.minValue = 0;
  slider.maxValue = 10;
  slider.wholeNumbers = true;
  engine::SceneObject& fill = ui.rect("fill", {}, {}, &track.sceneObject());
  slider.fillRect = fill.getComponent<engine::widgets::RectTransform>();
  std::vector<float> seen;
  slider.onValueChanged.addListener([&](float v) { seen.push_back(v); });

  ui.press({-300 + 60, 0});  // a tenth of the way
  ui.hold({0, 50});          // drags may leave the track sideways
  ui.hold({900, 0});         // and past its end
  ui.release({900, 0});
  EXPECT_EQ(seen, (std::vector<float>{1, 5, 10}));
  ui.widgets.layout();
  EXPECT_FLOAT_EQ(fill.getComponent<engine::widgets::RectTransform>()->anchorMax.x, 1);

  slider.setValue(2.4f);
  EXPECT_FLOAT_EQ(slider.value(), 2);
  slider.setValue(-5);
  EXPECT_FLOAT_EQ(slider.value(), 0);
  EXPECT_FLOAT_EQ(slider.normalizedValue(), 0);
}

TEST_F(Pointer, AScrollViewScrollsItsStackedContentAndTakesOverDragsFromButtons) {
  // A 400-high viewport over ten rows of 100 with 10 between: 1090 of content.
  Image& frame = ui.image("scroll", {0, 0}, {500, 400});
  auto& scroll = frame.sceneObject().addComponent<ScrollView>();
  engine::SceneObject& content = ui.rect("content", {}, {}, &frame.sceneObject());
  scroll.content = content.getComponent<engine::widgets::RectTransform>();
  for (int i = 0; i < 10; ++i) button("row " + std::to_string(i), {}, {0, 100}, &content);
  scroll.setNormalizedPosition({0, 1});  // at the top
  ui.widgets.layout();
  EXPECT_FLOAT_EQ(scroll.scrollableSize().y, 690);

  ui.tap({0, 150});  // the first row sits at the top of the viewport
  EXPECT_EQ(clicks, (std::vector<std::string>{"row 0"}));
  ui.tap({0, -250});  // below the viewport: row 3 is there, but clipped
  EXPECT_EQ(clicks.size(), 1u);

  // Drag the content up by 345 (half the scrollable height), starting on a button.
  ui.press({0, -100});
  ui.hold({0, 0});
  ui.hold({0, 245});
  ui.release({0, 245});
  EXPECT_EQ(clicks.size(), 1u) << "the drag is a scroll, not a click";
  EXPECT_NEAR(scroll.verticalNormalizedPosition(), 0.5f, 1e-3);

  // The chat's "scroll to the bottom".
  scroll.setNormalizedPosition({0, 0});
  ui.widgets.layout();
  ui.tap({0, -150});
  EXPECT_EQ(clicks.back(), "row 9");
}

TEST_F(Pointer, AToggleFlipsOnEveryClickAndShowsItsMark) {
  Image& box = ui.image("toggle", {0, 0}, {100, 100});
  auto& toggle = box.sceneObject().addComponent<Toggle>();
  Image& mark = ui.image("mark", {0, 0}, {60, 60}, &box.sceneObject());
  mark.raycastTarget = false;
  toggle.graphic = &mark;
  std::vector<bool> seen;
  toggle.onValueChanged.addListener([&](bool on) { seen.push_back(on); });
  ui.tap({0, 0});
  ui.widgets.layout();
  EXPECT_FALSE(mark.enabled());
  ui.tap({10, 10});
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));
  toggle.setIsOnWithoutNotify(false);
  EXPECT_EQ(seen.size(), 2u);
}

TEST_F(Pointer, AnIntegerFieldTakesDigitsWhileFocusedAndEndsItsEdit) {
  Image& box = ui.image("field", {0, 0}, {300, 100});
  auto& field = box.sceneObject().addComponent<IntInputField>();
  auto& shown = ui.rect("text", {}, {300, 100}, &box.sceneObject())
                    .addComponent<engine::widgets::TextLabel>();
  field.textComponent = &shown;
  std::vector<std::string> ended;
  field.onEndEdit.addListener([&](std::string t) { ended.push_back(t); });
  button("elsewhere", {0, 500}, {200, 200});

  ui.widgets.typeText("5");
  EXPECT_EQ(field.text(), "") << "not focused yet";
  ui.tap({0, 0});
  ASSERT_TRUE(field.isFocused());
  ui.widgets.typeText("-1x2.5");
  EXPECT_EQ(field.text(), "-125");
  ui.widgets.typeText("-");
  EXPECT_EQ(field.text(), "-125") << "a minus only in front";
  ui.widgets.pressKey(engine::widgets::EditKey::Backspace);
  ui.widgets.layout();
  EXPECT_EQ(shown.text(), "-12|");
  ui.widgets.pressKey(engine::widgets::EditKey::Enter);
  EXPECT_EQ(ended, (std::vector<std::string>{"-12"}));
  EXPECT_EQ(field.intValue(), -12);

  // A press elsewhere ends an edit too; Escape puts the old text back first.
  ui.tap({0, 0});
  ui.widgets.typeText("7");
  ui.tap({0, 500});
  EXPECT_EQ(ended.back(), "-127");
  EXPECT_EQ(clicks, (std::vector<std::string>{"elsewhere"}));
  ui.tap({0, 0});
  ui.widgets.typeText("9");
  ui.widgets.pressKey(engine::widgets::EditKey::Escape);
  EXPECT_EQ(ended.back(), "-127");
  EXPECT_FALSE(field.isFocused());

  field.setText("99999999999");
  EXPECT_EQ(field.intValue(), std::nullopt) << "beyond 32 bits it is no number";
}

}  // namespace
