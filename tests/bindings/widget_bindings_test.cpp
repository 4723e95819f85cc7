// The bound components that drive interface widgets: text from a reference, toggles, the integer
// input field, random strings and pivots.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "engine/widgets/int_input_field.hpp"
#include "engine/widgets/rect_transform.hpp"
#include "engine/widgets/text_label.hpp"
#include "engine/widgets/toggle.hpp"
#include "game/bindings/apply_random_string_to_tmp.hpp"
#include "game/bindings/int_input_field_setter.hpp"
#include "game/bindings/text_reference_behaviour.hpp"
#include "game/bindings/toggle_bool_reference.hpp"
#include "game/utility/rect_transform_extensions.hpp"

namespace common::variables {
namespace {

using engine::widgets::TextLabel;

class Widgets : public ::testing::Test {
 protected:
  // The members depend on each other in this order: app makes scene, and scene makes object.
  engine::Application app;
  engine::Scene& scene = app.scenes().createScene("ui");
  engine::SceneObject& object = scene.createObject("object");
  void SetUp() override {
    engine::Log::setEcho(false);
    object.setActive(false);
  }
  void TearDown() override { engine::Log::setEcho(true); }
  engine::LogCapture log;
};

// --- Text from a reference ---------------------------------------------------------------------

TEST(TextReferenceBehaviour, TemplatesAndPlainForms) {
  using Int = IntTextReferenceBehaviour;
  struct Case {
    const char* templateText;
    std::string value;
    std::string shown;
  };
  // An empty or blank template shows the bare value. The doubled backslash puts a backslash and an
  // n into the template, two characters that Format turns into a line break. Inserted values are
  // not searched again for the placeholder.
  const Case cases[] = {
      {"Level {value}", "12", "Level 12"},
      {"", "12", "12"},
      {"   \t", "12", "12"},
      {"{value}/{value}", "3", "3/3"},
      {"Coins\\n{value}", "5", "Coins\n5"},
      {"no placeholder", "5", "no placeholder"},
      {"{value}", "{value}", "{value}"},  // a value that looks like the placeholder stays as it is
  };
  for (const Case& c : cases)
    EXPECT_EQ(Int::Format(c.templateText, c.value), c.shown) << c.templateText;

  EXPECT_EQ(detail::plainText(1234567), "1234567");  // no group separators
  EXPECT_EQ(detail::plainText(-0.5f), "-0.5");
  // The float nearest to 0.1 is not exactly 0.1, so the text has to be the short form and not all
  // the stored digits.
  EXPECT_EQ(detail::plainText(0.1f), "0.1");
  EXPECT_EQ(detail::plainText(1e10f), "1E+10");
  // An absent string is shown as empty text.
  EXPECT_EQ(detail::plainText(std::optional<std::string>()), "");
}

TEST_F(Widgets, ATextComponentFollowsItsReferenceAndItsTemplate) {
  auto& label = object.addComponent<TextLabel>();
  auto& text = object.addComponent<IntTextReferenceBehaviour>();
  IntVariable level;
  level.SetValue(12);
  text.reference().SetVariable(&level);
  text.setTextComponent(&label);
  // SetText sets the template, not the text shown: the label reads "Level 12" once the component
  // is enabled.
  text.SetText("Level {value}");
  object.setActive(true);
  EXPECT_EQ(label.text(), "Level 12");
  level.SetValue(13);
  EXPECT_EQ(label.text(), "Level 13");
  // The label is rewritten at once although the variable has not changed, and the empty template
  // leaves just the value.
  text.SetText("");
  EXPECT_EQ(label.text(), "13");
}

// --- Toggle ------------------------------------------------------------------------------------

TEST_F(Widgets, ATogglesStateIsSetOnEnableAndItsImageOnEveryChange) {
  auto& toggle = object.addComponent<engine::widgets::Toggle>();
  auto& image = object.addComponent<engine::widgets::Image>();
  // The sprites are owned by on and off in this test, while the binding is handed plain pointers
  // to them.
  auto on = engine::render::Sprite::fromPixels(1, 1, std::vector<unsigned char>(4, 255).data());
  auto off = engine::render::Sprite::fromPixels(1, 1, std::vector<unsigned char>(4, 0).data());
  BoolVariable setting;
  auto& binding = object.addComponent<ToggleBoolReference>();
  binding.reference().SetVariable(&setting);
  binding.setWidgets(&toggle, &image, on.get(), off.get());
  object.setActive(true);
  EXPECT_FALSE(toggle.isOn());
  EXPECT_EQ(image.sprite.get(), off.get());
  // Only the image follows this change. The toggle took its state from the variable on enabling,
  // when it was still false.
  setting.SetValue(true);
  EXPECT_EQ(image.sprite.get(), on.get());
  EXPECT_FALSE(toggle.isOn());  // later changes leave the widget alone
}

// --- Integer input field -----------------------------------------------------------------------

TEST(IntInputFieldSetter, ParsesOnlyWhole32BitDecimals) {
  // Blanks around the number and a leading plus are accepted. The largest value is read, while one
  // above it and one below the smallest give no result instead of wrapping round.
  const std::pair<const char*, std::optional<std::int32_t>> cases[] = {
      {"25", 25},
      {"-3", -3},
      {" 7 ", 7},
      {"+4", 4},
      {"", std::nullopt},
      {"-", std::nullopt},
      {"2147483647", std::numeric_limits<std::int32_t>::max()},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"12abc", std::nullopt},
      {"1 2", std::nullopt},
      {"0x10", std::nullopt},
  };
  for (const auto& [text, value] : cases)
    EXPECT_EQ(IntInputFieldSetter::ParseInt(text), value) << text;
}

TEST_F(Widgets, AnEntryIsClampedToTheLimitsAndBadTextChangesNothing) {
  auto& field = object.addComponent<engine::widgets::IntInputField>();
  IntVariable count;
  count.SetValue(4);
  auto& setter = object.addComponent<IntInputFieldSetter>();
  setter.setup(&count, &field, 1, 10);
  object.setActive(true);
  // Enabling copies the variable into the field, before anything has been entered.
  EXPECT_EQ(field.text(), "4");

  // The rows run in order on one variable: 25 is cut to 10, -3 is raised to 1, and 7 is kept. The
  // last two cannot be parsed, so they must leave the 7 from the row before.
  const std::pair<const char*, std::int32_t> entries[] = {
      {"25", 10}, {"-3", 1}, {"7", 7}, {"", 7}, {"99999999999", 7}};
  for (const auto& [text, expected] : entries) {
    field.onEndEdit.invoke(text);
    EXPECT_EQ(count.Value(), expected) << text;
  }
  // A disabled setter no longer listens to the field, so 5 is ignored although it lies within the
  // limits.
  setter.setEnabled(false);
  field.onEndEdit.invoke("5");
  EXPECT_EQ(count.Value(), 7);
}

// --- Random strings ----------------------------------------------------------------------------

TEST_F(Widgets, RandomStringsNeverRepeatTheLastOne) {
  auto& label = object.addComponent<TextLabel>();
  auto& random = object.addComponent<ApplyRandomStringToTMP>();
  random.setTexts({&label}, {"first", "second"});
  engine::Random::shared().seed(3);
  object.setActive(true);
  // With index 0 ruled out as the previous one, only index 1 remains of the two, so this result
  // does not depend on the seed.
  EXPECT_EQ(label.text(), "second");  // the previous index starts at 0
  for (int i = 0; i < 6; ++i) {
    const std::string before = label.text();
    random.ChangeText();
    EXPECT_NE(label.text(), before);
  }

  // A single string cannot avoid repeating itself. Both calls must still return, and they keep
  // showing it.
  random.setTexts({&label}, {"only"});
  random.ChangeText();
  random.ChangeText();
  EXPECT_EQ(label.text(), "only");

  // An empty list leaves the label as it was and logs an error. The log covers the whole test, so
  // the count of one also shows that the earlier calls logged nothing.
  random.setTexts({&label}, {});
  random.ChangeText();
  EXPECT_EQ(label.text(), "only");
  EXPECT_EQ(log.errors().size(), 1u);
}

// --- Pivots ------------------------------------------------------------------------------------

TEST_F(Widgets, SetPivotKeepsTheRectangleWhereItWas) {
  auto& rect = object.addComponent<engine::widgets::RectTransform>();
  rect.setSize({200, 100});
  object.transform().setLocalPosition({10, 20, 5});
  // The pivot starts at the centre (0.5, 0.5). The shift is the change in pivot times the size: (0
  // - 0.5) * 200 = -100 and (1 - 0.5) * 100 = 50, so the position goes from (10, 20) to (-90, 70).
  RectTransformExtensions::SetPivot(&rect, {0, 1});
  EXPECT_EQ(rect.pivot, engine::Vec2(0, 1));
  const engine::Vec3 p = object.transform().localPosition();
  // From the centre to the top-left corner: 100 left, 50 up.
  EXPECT_FLOAT_EQ(p.x, 10 - 100);
  EXPECT_FLOAT_EQ(p.y, 20 + 50);
  EXPECT_FLOAT_EQ(p.z, 5);
  // A null rectangle must be accepted without effect; the check is that the call returns.
  RectTransformExtensions::SetPivot(nullptr, {0, 0});
}

}  // namespace
}  // namespace common::variables
