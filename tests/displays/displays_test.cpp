// The value displays: text from variables, times, fractions, rolling counters, images and bars,
// on a screen canvas stepped by fixed frames.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/content.hpp"
#include "engine/core/application.hpp"
#include "engine/core/curve.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/screen.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/sprite.hpp"
#include "engine/widgets/canvas.hpp"
#include "engine/widgets/image.hpp"
#include "engine/widgets/rect_transform.hpp"
#include "engine/widgets/text_label.hpp"
#include "engine/widgets/widget_system.hpp"
#include "game/bindings/counter_reference_behaviour.hpp"
#include "game/bindings/image_reference_behaviour.hpp"
#include "game/displays/fill_bar.hpp"
#include "game/displays/int_display.hpp"
#include "game/displays/position_bar.hpp"
#include "game/displays/string_display.hpp"
#include "game/displays/time_display.hpp"
#include "game/displays/x_out_of_y_display.hpp"
#include "game/variables/float_variable.hpp"
#include "game/variables/string_variable.hpp"
#include "support/paths.hpp"

namespace common::variables {
namespace {

using engine::widgets::Image;
using engine::widgets::RectTransform;
using engine::widgets::TextLabel;

constexpr double kDt = 1.0 / 60;

/// A screen canvas of the reference size with labels and images on it.
class Displays : public ::testing::Test {
 protected:
  // Members are built in this order and each of the next two uses the one before: the scene needs
  // the application and the canvas needs the scene.
  engine::Application app;
  engine::Scene& scene = app.scenes().createScene("ui");
  engine::SceneObject& canvas = scene.createObject("Canvas");
  engine::LogCapture log;

  void SetUp() override {
    engine::Log::setEcho(false);
    // Set before the canvas component is added, so the canvas starts out with this size.
    engine::Screen::setSize(1080, 1920);
    canvas.addComponent<engine::widgets::Canvas>();
  }
  // The screen size and the echo are set through static calls and would otherwise carry over into
  // the next test.
  void TearDown() override {
    engine::Screen::reset();
    engine::Log::setEcho(true);
  }

  /// Inactive when it is to be wired before it goes live.
  engine::SceneObject& widget(const char* name, bool active = true) {
    engine::SceneObject& o = scene.createObject(name, &canvas.transform());
    // Done before any component is added. With active false the components are not enabled until
    // the test has wired them and switches the object on.
    o.setActive(active);
    o.addComponent<RectTransform>().sizeDelta = {600, 120};
    return o;
  }
  // The authored text is a marker: as long as a label still reads it, no display has written to
  // it.
  TextLabel& label(const char* name, const char* authored = "authored") {
    auto& l = widget(name).addComponent<TextLabel>();
    l.setText(authored);
    return l;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) app.step(kDt);
  }
  // Rounds to whole frames, so 0.15 s is 9 steps.
  void run(double seconds) { frames(static_cast<int>(std::lround(seconds / kDt))); }
};

// --- Text displays -------------------------------------------------------------------------------

TEST(TimeDisplay, MinutesAndPaddedSecondsTruncatedTowardZero) {
  // The value is cut to a whole number first, then divided by 60 with the remainder as seconds.
  // -65 gives -1 and -5, so both parts carry the sign and the seconds are padded after it. At the
  // top of the range 2147483647 is 35791394 * 60 + 7, and at the bottom the remainder is -8.
  const std::pair<float, const char*> cases[] = {
      {0, "0:00"},
      {59.9f, "0:59"},
      {65, "1:05"},
      {65.7f, "1:05"},
      {3600, "60:00"},
      {-0.5f, "0:00"},
      {-5.5f, "0:-05"},
      {-65, "-1:-05"},
      // Out of the integer range: no undefined conversion, the clock stops at the range's end.
      {std::numeric_limits<float>::quiet_NaN(), "0:00"},
      {1e20f, "35791394:07"},
      {-std::numeric_limits<float>::infinity(), "-35791394:-08"},
  };
  for (const auto& [seconds, shown] : cases)
    EXPECT_EQ(TimeDisplay::Format(seconds), shown) << seconds;
}

TEST_F(Displays, TextDisplaysShowFromTheirFirstFrameAndFollowUntilDestroyed) {
  IntVariable score;
  score.SetValue(1234567);
  FloatVariable clock;
  clock.SetValue(65.7f);
  TextLabel& scoreText = label("Score");
  TextLabel& clockText = label("Clock");
  auto& scoreDisplay = scoreText.sceneObject().addComponent<IntDisplay>();
  scoreDisplay.setup(&score, &scoreText);
  auto& clockDisplay = clockText.sceneObject().addComponent<TimeDisplay>();
  clockDisplay.setup(&clock, &clockText);
  // Wiring a display does not write to its label; the first frame does.
  EXPECT_EQ(scoreText.text(), "authored");

  frames(1);
  EXPECT_EQ(scoreText.text(), "1234567");  // no separators
  EXPECT_EQ(clockText.text(), "1:05");     // formatted from the first frame on, not the raw value

  // Disabled displays keep following their variables.
  scoreDisplay.setEnabled(false);
  clockText.sceneObject().setActive(false);
  score.SetValue(-42);
  clock.SetValue(9.2f);
  // No frame is run after the writes, so the labels must be updated from within SetValue.
  EXPECT_EQ(scoreText.text(), "-42");
  EXPECT_EQ(clockText.text(), "0:09");

  app.destroy(scoreText.sceneObject());
  frames(1);
  // A handler left behind would write to a label that has been destroyed.
  score.SetValue(7);  // the handler went with the display
  EXPECT_TRUE(log.errors().empty());
}

// Null and empty are different values here: null leaves the label as it is, while an empty string
// clears it.
TEST_F(Displays, AStringDisplayKeepsItsTextWhileTheStringIsNull) {
  StringVariable name;
  TextLabel& text = label("Name");
  text.sceneObject().addComponent<StringDisplay>().setup(&name, &text);
  frames(1);
  EXPECT_EQ(text.text(), "authored");
  // The order matters. The null after "Ronin" shows that the last text stays rather than the
  // authored one, and the null after "" shows that an emptied label stays empty.
  const std::pair<std::optional<std::string>, const char*> writes[] = {
      {"Ronin", "Ronin"}, {std::nullopt, "Ronin"}, {"", ""}, {std::nullopt, ""}, {"Oni", "Oni"}};
  for (const auto& [value, shown] : writes) {
    name.SetValue(value);
    EXPECT_EQ(text.text(), shown) << value.value_or("(null)");
  }
}

TEST_F(Displays, AFractionRedrawsWhenEitherPartChangesWithTheDenominatorSmaller) {
  IntVariable x, y;
  x.SetValue(3);
  y.SetValue(10);
  TextLabel& text = label("Enemies");
  auto& fraction = text.sceneObject().addComponent<XOutOfYDisplay>();
  fraction.setup(&x, &y, &text);
  frames(1);
  EXPECT_EQ(text.text(), "3<size=70%>/10");
  // Each part is changed alone and checked without a frame, so each variable must have its own
  // handler.
  y.SetValue(12);
  EXPECT_EQ(text.text(), "3<size=70%>/12");
  x.SetValue(4);
  EXPECT_EQ(text.text(), "4<size=70%>/12");

  // The label draws the slash and the denominator at 70 % of the numerator's size.
  const auto& glyphs = text.layoutIn({0, 0, 600, 120});
  // The size tag draws nothing, so "4<size=70%>/12" has four glyphs: 4, /, 1 and 2. This is an
  // ASSERT because the next lines index up to the last of them.
  ASSERT_EQ(glyphs.size(), 4u);
  EXPECT_FLOAT_EQ(glyphs[1].size, glyphs[0].size * 0.7f);
  EXPECT_FLOAT_EQ(glyphs[3].size, glyphs[0].size * 0.7f);

  // The last argument is the percentage for the denominator. Negative and very large numbers are
  // written out without separators.
  EXPECT_EQ(XOutOfYDisplay::Format(-1, 2147483647, 50), "-1<size=50%>/2147483647");
}

// --- Rolling counter -----------------------------------------------------------------------------

class Counter : public Displays {
 protected:
  IntVariable coins;
  // Created inactive, so SetUp can give the counter its variable and curve before it is first
  // enabled. The initialisers run in the constructor, before SetUp has added the canvas component.
  engine::SceneObject& object = widget("Coins", false);
  TextLabel& text = object.addComponent<TextLabel>();
  CounterReferenceBehaviour& counter = object.addComponent<CounterReferenceBehaviour>();

  /// One second of roll per 100 of change.
  void SetUp() override {
    // Hides the base version, so it has to call it to get the echo, screen size and canvas set.
    Displays::SetUp();
    // Attached while the object is inactive, so enabling the counter already finds the variable's
    // value.
    counter.reference().SetVariable(&coins);
    counter.setup(&text, engine::Curve::linear(0, 0, 1000, 10));
  }
};

TEST_F(Counter, RollsUpFromZeroAndOnFromWhereItStandsWhenChangedMidRoll) {
  coins.SetValue(100);
  object.setActive(true);
  frames(1);  // no difference on enable: no roll time
  EXPECT_EQ(counter.currentValue(), 100);
  EXPECT_EQ(text.text(), "100");

  coins.SetValue(250);  // 1.5 s of roll
  // Half of the 1.5 s roll, so the count must be strictly between the old and the new value.
  run(0.75);
  const int midway = counter.currentValue();
  EXPECT_GT(midway, 100);
  EXPECT_LT(midway, 250);

  coins.SetValue(300);  // the change is 50: 0.5 s, whatever is left to roll
  frames(1);
  // The new roll starts from the number on show, so the count must not drop back to 100 or jump to
  // 250.
  EXPECT_GE(counter.currentValue(), midway);
  EXPECT_LT(counter.currentValue(), 300);
  // With the frame already run this makes 29 of the 30 frames of a 0.5 s roll, so it must still be
  // going. The two frames after it take it past the end.
  run(0.5 - 2 * kDt);
  EXPECT_TRUE(counter.roll().isActive());
  frames(2);
  EXPECT_EQ(counter.currentValue(), 300);
  EXPECT_EQ(text.text(), "300");
  EXPECT_FALSE(counter.roll().isActive());
}

// The format decides separators and decimals: N0 groups thousands, N2 adds two decimals and D
// prints plain digits.
TEST_F(Counter, ShowsTheCountWithItsFormat) {
  struct Case {
    const char* format;
    int value;
    const char* shown;
  };
  const Case cases[] = {{"N0", 1234567, "1,234,567"},
                        {"N0", 999, "999"},
                        {"D", 7654321, "7654321"},
                        {"N2", 1000, "1,000.00"}};
  object.setActive(true);
  for (const Case& c : cases) {
    // A curve that is constantly 0 gives each change no roll time, so one frame is enough to show
    // the new value. The third argument is the minimum, and setup may be called again on a live
    // counter.
    counter.setup(&text, engine::Curve::constant(0), 0, c.format);
    coins.SetValue(c.value);
    frames(1);
    EXPECT_EQ(text.text(), c.shown) << c.format;
  }
}

TEST_F(Counter, AValueBelowTheMinimumIsWrittenBackAndRolledTo) {
  coins.SetValue(40);
  object.setActive(true);
  frames(1);
  EXPECT_EQ(text.text(), "40");

  coins.SetValue(-5);
  // The correction happens within SetValue, so other readers of the variable see 0 at once and not
  // the rejected -5.
  EXPECT_EQ(coins.Value(), 0);
  // Checks each frame, because a roll aimed at -5 and corrected at its end would pass through
  // negative numbers. A second is ample for a change of this size, which takes less than half of
  // one.
  for (int i = 0; i < 60; ++i) {
    frames(1);
    ASSERT_GE(counter.currentValue(), 0) << "frame " << i;
  }
  EXPECT_EQ(counter.currentValue(), 0);
  EXPECT_EQ(text.text(), "0");

  // A constant reference below the minimum is corrected the same way.
  counter.reference().SetVariable(nullptr);
  counter.setup(&text, engine::Curve::constant(0), 10);
  counter.SetValue(3);
  EXPECT_EQ(counter.Value(), 10);
  frames(1);
  EXPECT_EQ(text.text(), "10");
}

TEST_F(Counter, AHugeChangeRollsWithoutOverflow) {
  // The minimum is the lowest int, so no value is corrected. It is written as a subtraction
  // because 2147483648 does not fit in an int, and negating it would not give an int constant.
  counter.setup(&text, engine::Curve::linear(0, 0, 4294967295.0f, 1), -2147483647 - 1);
  coins.SetValue(2147483647);
  object.setActive(true);
  frames(1);
  // The difference is 4294967295, about twice what an int can hold, so the counter must not
  // compute it in int arithmetic.
  coins.SetValue(-2147483647 - 1);
  // |new - old| is 2^32 - 1, a one second roll.
  run(0.5);
  EXPECT_TRUE(counter.roll().isActive());
  // With the 30 frames above this makes 61, one past the 60 of the one second roll.
  run(0.5 + kDt);
  // No format was passed to setup, so this also shows that the default one groups thousands.
  EXPECT_EQ(text.text(), "-2,147,483,648");
}

// --- Image and bars ------------------------------------------------------------------------------

TEST_F(Displays, AnImageShowsTheSpriteVariable) {
  // Four bytes for the single pixel of each sprite. The two sprites are separate objects, so
  // comparing pointers tells which one is shown.
  const std::vector<unsigned char> white(4, 255), black(4, 0);
  auto first = engine::render::Sprite::fromPixels(1, 1, white.data());
  auto second = engine::render::Sprite::fromPixels(1, 1, black.data());
  SpriteVariable icon;
  icon.SetValue(first.get());
  engine::SceneObject& o = widget("Icon", false);
  auto& image = o.addComponent<Image>();
  auto& binding = o.addComponent<ImageReferenceBehaviour>();
  binding.reference().SetVariable(&icon);
  binding.setImage(&image);
  // The icon was set before this point, so the image has to pick up the current value on enable
  // instead of waiting for the next change.
  o.setActive(true);
  EXPECT_EQ(image.sprite.get(), first.get());  // on enable
  icon.SetValue(second.get());
  EXPECT_EQ(image.sprite.get(), second.get());
}

TEST_F(Displays, AFillBarStartsEmptyEasesAndTheLastCallWins) {
  engine::SceneObject& o = widget("Bar", false);
  auto& image = o.addComponent<Image>();
  image.type = engine::widgets::ImageType::Filled;
  auto& bar = o.addComponent<FillBar>();
  bar.setFillImage(&image);
  o.setActive(true);
  // The image is still full after activation; the bar empties it on its first frame.
  EXPECT_FLOAT_EQ(image.fillAmount(), 1);
  frames(1);
  EXPECT_FLOAT_EQ(image.fillAmount(), 0);

  bar.SetFill(0.8f);
  // The ease must be under way after 9 frames and finished after 19, the extra frame allowing for
  // rounding at 0.3 s.
  run(0.15);
  EXPECT_GT(image.fillAmount(), 0.f);
  EXPECT_LT(image.fillAmount(), 0.8f);
  run(0.15 + kDt);
  EXPECT_FLOAT_EQ(image.fillAmount(), 0.8f);

  // An immediate fill during an ease stays where it was put.
  bar.SetFill(0.2f);
  // Three frames are 0.05 s, so the ease towards 0.2 is still running when the immediate fill
  // comes.
  frames(3);
  bar.SetFillImmediate(1);
  // Long enough for the interrupted ease to have finished; if it were still alive it would have
  // pulled the bar to 0.2.
  run(0.5);
  EXPECT_FLOAT_EQ(image.fillAmount(), 1);
  // And a later ease replaces an earlier one.
  bar.SetFill(0.9f);
  frames(3);
  // The earlier ease still has most of its time left, so if it were not replaced the two would
  // fight over the fill and could end at 0.9.
  bar.SetFill(0.4f);
  run(0.5);
  EXPECT_FLOAT_EQ(image.fillAmount(), 0.4f);
}

TEST_F(Displays, AMarkerSitsAtItsFractionOfTheBarsWidth) {
  engine::SceneObject& track = widget("Track", false);
  track.getComponent<RectTransform>()->sizeDelta = {800, 40};
  engine::SceneObject& marker = scene.createObject("Marker", &track.transform());
  auto& rect = marker.addComponent<RectTransform>();
  // The anchors start away from every tested position, so no case can pass without the bar moving
  // them. The vertical anchors span the full height and must be left alone.
  rect.anchorMin = {0.3f, 0};
  rect.anchorMax = {0.3f, 1};
  rect.sizeDelta = {20, 0};
  auto& bar = track.addComponent<PositionBar>();
  bar.setMarker(&rect);
  track.setActive(true);
  // Positions are measured from the middle of the 800 wide track, so x is (position - 0.5) * 800:
  // for 0.25 that is -200.
  const std::pair<float, float> cases[] = {{0.5f, 0}, {0, -400}, {1, 400}, {0.25f, -200}};
  for (const auto& [position, centreX] : cases) {
    bar.SetMarkerPosition(position);
    // No frame is run here, so the layout has to be asked for before the marker's transform shows
    // the new anchors.
    app.subsystem<engine::widgets::WidgetSystem>().layout();
    EXPECT_FLOAT_EQ(marker.transform().localPosition().x, centreX) << position;
    EXPECT_EQ(rect.anchorMin.y, 0);
    EXPECT_EQ(rect.anchorMax.y, 1);
    // Stretched anchors with a vertical sizeDelta of 0 give the marker the track's own height of
    // 40.
    EXPECT_FLOAT_EQ(rect.rect().height, 40);
  }
}

// --- Authoring faults ----------------------------------------------------------------------------

TEST_F(Displays, UnsetFieldsAreReportedOnceByObjectAndFieldAndNothingCrashes) {
  // These widgets are active from the start, so their components go live without being wired.
  widget("Int").addComponent<IntDisplay>();
  widget("Fraction").addComponent<XOutOfYDisplay>();
  widget("Counter").addComponent<CounterReferenceBehaviour>();
  widget("Icon").addComponent<ImageReferenceBehaviour>();
  auto& bar = widget("Bar").addComponent<FillBar>();
  auto& position = widget("Position").addComponent<PositionBar>();
  frames(3);
  // By now the missing fields have had three frames to be reported. Calling the bars directly must
  // neither crash nor add a second report.
  bar.SetFill(0.5f);
  bar.SetFillImmediate(0.5f);
  position.SetMarkerPosition(0.5f);
  frames(3);
  const char* expected[] = {
      "IntDisplay on 'Int': _textfield is not set",
      "IntDisplay on 'Int': _data is not set",
      "XOutOfYDisplay on 'Fraction': _x is not set",
      "XOutOfYDisplay on 'Fraction': _y is not set",
      "CounterReferenceBehaviour on 'Counter': _text is not set",
      "ImageReferenceBehaviour on 'Icon': _image is not set",
      "FillBar on 'Bar': _fillImage is not set",
      "PositionBar on 'Position': _marker is not set",
  };
  for (const char* line : expected) {
    int seen = 0;
    // Adds 1 for each log entry that contains the line, so text around it does not matter but a
    // repeat does.
    for (const std::string& error : log.errors()) seen += error.find(line) != std::string::npos;
    EXPECT_EQ(seen, 1) << line;
  }
}

// --- The preview scene ---------------------------------------------------------------------------

TEST(DisplaysPreview, EveryDisplayOfTheShippedPreviewFollowsItsVariable) {
  engine::Log::setEcho(false);
  engine::LogCapture log;
  engine::ApplicationConfig config;
  config.contentDir = testsupport::contentDir();
  {
    engine::Application app(config);
    ASSERT_TRUE(engine::installContent(app));
    // A preview stays out of build.json; it joins the end of the list as `--scene` does.
    std::vector<std::string> scenes = app.scenes().buildList();
    scenes.push_back("displays_preview");
    app.scenes().setBuildList(scenes);
    ASSERT_TRUE(app.scenes().loadScene("displays_preview"));
    // 2.5 s, enough for the scene's counter and bar to have settled before their final values are
    // read.
    for (int i = 0; i < 150; ++i) app.step(kDt);

    engine::Scene& scene = *app.scenes().activeScene();
    auto text = [&](const char* name) {
      engine::SceneObject* o = scene.findObject(name, true);
      // A missing object or label gives "(none)", so the comparison fails with a readable message
      // instead of dereferencing null.
      return o && o->getComponent<TextLabel>() ? o->getComponent<TextLabel>()->text() : "(none)";
    };
    EXPECT_EQ(text("Score Value"), "1234567");
    // 2 minutes and 5 seconds, so the variable holds 125 s with the fraction cut off.
    EXPECT_EQ(text("Time Value"), "2:05");
    EXPECT_EQ(text("Enemies Value"), "3<size=70%>/10");
    EXPECT_EQ(text("Coins Value"), "12,500");
    EXPECT_EQ(text("Fighter Value"), "Ronin");
    engine::SceneObject* fill = scene.findObject("Health Fill", true);
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->getComponent<Image>()->type, engine::widgets::ImageType::Filled);
    EXPECT_FLOAT_EQ(fill->getComponent<Image>()->fillAmount(), 0.65f);
    engine::SceneObject* marker = scene.findObject("Progress Marker", true);
    ASSERT_NE(marker, nullptr);
    // The marker's position is its horizontal anchor, so the fraction can be read from there
    // without working out the layout.
    EXPECT_FLOAT_EQ(marker->getComponent<RectTransform>()->anchorMin.x, 0.7f);
    engine::SceneObject* icon = scene.findObject("Icon Value", true);
    ASSERT_NE(icon, nullptr);
    EXPECT_NE(icon->getComponent<Image>()->sprite.get(), nullptr);
  }
  // Checked after the application is gone, so errors logged while it shuts down count too.
  // Comparing whole lists prints the unexpected messages when it fails.
  EXPECT_EQ(log.errors(), std::vector<std::string>{});
  engine::Log::setEcho(true);
}

}  // namespace
}  // namespace common::variables
