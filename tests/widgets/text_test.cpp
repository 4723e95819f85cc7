// Text labels: rich-text tags, glyph sizes, wrapping and alignment; and the "N0" number form.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/widgets/number_format.hpp"
#include "engine/widgets/rich_text.hpp"
#include "engine/widgets/text_label.hpp"
#include "widgets/widget_fixture.hpp"

namespace {

using engine::Color;
using engine::widgets::parseRichText;
using engine::widgets::Rect;
using engine::widgets::TextAlignment;
using engine::widgets::TextLabel;
using engine::widgets::TextRun;

// Checks text from markup to glyph boxes, and separately the text form of numbers. The parser
// tests inspect the runs directly or glue them back together with this helper, so a refused tag
// shows up as characters that survived. The label tests share one TextLabel and measure the boxes
// that layoutIn returns for a fixed rectangle, with tolerances for padding and glyph shapes. The
// number tests compare whole strings, so grouping, rounding and sign must match exactly.
std::string joined(const std::vector<TextRun>& runs) {
  std::string out;
  for (const TextRun& r : runs) out += r.text;
  return out;
}

TEST(RichText, SizeAndColourTagsSplitTheTextIntoRuns) {
  auto runs = parseRichText("3<size=70%>/10");
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0], (TextRun{"3", 1, {}, {}}));
  EXPECT_EQ(runs[1], (TextRun{"/10", 0.7f, {}, {}})) << "an unclosed size runs to the end";

  // Tags need not nest: </size> ends the half size while the red runs on through "d" until
  // </color>. That gives six runs, with b and c at half size and c and d red.
  runs = parseRichText("a<size=50%>b<color=#ff0000>c</size>d</color>e<size=20>f</size>");
  ASSERT_EQ(runs.size(), 6u);
  EXPECT_EQ(runs[1].text, "b");
  EXPECT_FLOAT_EQ(runs[2].sizeScale, 0.5f);
  EXPECT_EQ(runs[2].color, Color(1, 0, 0, 1));
  EXPECT_EQ(runs[3].text, "d");
  EXPECT_FLOAT_EQ(runs[3].sizeScale, 1);
  EXPECT_EQ(runs[3].color, Color(1, 0, 0, 1));
  EXPECT_EQ(runs[4].text, "e");
  EXPECT_FALSE(runs[4].color.has_value());
  // Without a percent sign the size is absolute, so 20 lands in absoluteSize instead of in the
  // scale.
  EXPECT_EQ(runs[5].absoluteSize, 20.f);
}

TEST(RichText, WhatIsNotAWellFormedTagStaysAsWritten) {
  const char* cases[] = {
      "<b>bold</b>",      // unknown tags
      "1 < 2 and 3 > 2",  // comparisons
      "<size=50%",        // no closing '>'
      "<size=big>x",      // a bad value
      "<size=-5%>x",      // a negative one
      "<color=red>x",     // colours by name are not known
      "<color=#12345>x",  // five hex digits
      "x</size>",         // a closer with nothing open
      "a<<size=50%>b",    // a '<' right before a tag
  };
  // Paired with cases by index, so an input added there needs its result at the same place here.
  const std::string expectedPlain[] = {"<b>bold</b>",     "1 < 2 and 3 > 2", "<size=50%",
                                       "<size=big>x",     "<size=-5%>x",     "<color=red>x",
                                       "<color=#12345>x", "x</size>",        "a<b"};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i]);
    EXPECT_EQ(joined(parseRichText(cases[i])), expectedPlain[i]);
  }
  // The one well-formed tag in the last case still applies.
  auto runs = parseRichText("a<<size=50%>b");
  // The first '<' stays text: the runs are "a<" at full size and "b" at half.
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_FLOAT_EQ(runs[1].sizeScale, 0.5f);
}

class Label : public ::testing::Test {
 protected:
  // Must be declared before label, whose initialiser creates an object on this scene's canvas.
  test::WidgetScene ui;
  TextLabel& label = ui.rect("label", {0, 0}, {600, 400}).addComponent<TextLabel>();
  // Centred on the origin, so x runs from -300 to 300; the alignment checks below use those edges
  // and the middle at 0.
  const Rect box{-300, -200, 600, 400};

  float height(const TextLabel::GlyphBox& g) const { return g.box.height; }
  // Asks for the layout on each call and returns the first box with this code point, so it follows
  // the current text and settings. The reference points into the label's list; callers take a
  // number out of it before the next layout.
  const TextLabel::GlyphBox& glyph(char32_t c) {
    const auto& gs = label.layoutIn(box);
    auto it = std::find_if(gs.begin(), gs.end(), [c](const auto& g) { return g.codepoint == c; });
    EXPECT_NE(it, gs.end());
    return *it;
  }
};

TEST_F(Label, ASizeTagScalesTheGlyphsAfterIt) {
  label.fontSize = 100;
  label.setText("3<size=70%>/9");
  const float big = height(glyph(U'3'));
  const float small = height(glyph(U'9'));
  EXPECT_GT(big, 50);
  EXPECT_NEAR(small / big, 0.7f, 0.05f) << "3 and 9 have the same height in the font";
  // 70% of the font size of 100. This is the nominal size, whereas the box height above depends on
  // the glyph's shape.
  EXPECT_FLOAT_EQ(glyph(U'/').size, 70);

  label.richText = false;  // the same text shown literally
  label.setText("3<size=70%>/9");
  // All 13 characters become glyphs, the brackets and the percent sign included.
  EXPECT_EQ(label.layoutIn(box).size(), std::string("3<size=70%>/9").size());
}

TEST_F(Label, WrappingBreaksAtSpacesWithinTheWidthAndAlignmentPlacesTheLines) {
  label.fontSize = 60;
  label.setText("slash the red box now");
  const auto& gs = label.layoutIn(box);
  float minY = 1e9f, maxY = -1e9f;
  for (const auto& g : gs) {
    EXPECT_GE(g.box.x, box.x - 12) << "inside the width (with the glyphs' padding)";
    EXPECT_LE(g.box.x + g.box.width, box.x + box.width + 12);
    minY = std::min(minY, g.box.y);
    maxY = std::max(maxY, g.box.y);
  }
  // Boxes on a single line may differ in y too, so the spread must be well above zero to prove a
  // second line.
  EXPECT_GT(maxY - minY, 40) << "more than one line";
  // The text takes two lines at 600 and cannot wrap at 100000, so the first height is twice the
  // second.
  EXPECT_NEAR(label.preferredHeight(600), 2 * label.preferredHeight(100000), 1);

  // Centred text is balanced about the middle; right-aligned text ends at the right edge.
  label.setText("box");
  label.wrapping = false;
  // Left and right edges of the laid-out text. It asks for the layout anew, so each call sees the
  // alignment set just before it.
  auto extent = [&] {
    float lo = 1e9f, hi = -1e9f;
    for (const auto& g : label.layoutIn(box)) {
      lo = std::min(lo, g.box.x);
      hi = std::max(hi, g.box.x + g.box.width);
    }
    return std::pair{lo, hi};
  };
  label.alignment = TextAlignment::Center;
  auto [lo, hi] = extent();
  EXPECT_NEAR((lo + hi) / 2, 0, 10);
  label.alignment = TextAlignment::Right;
  EXPECT_NEAR(extent().second, 300, 12);
  label.alignment = TextAlignment::TopLeft;
  EXPECT_NEAR(extent().first, -300, 12);
}

TEST(NumberFormat, N0GroupsThousandsAndRoundsHalvesAwayFromZero) {
  struct Case {
    double value;
    const char* format;
    const char* shown;
  };
  // The digits after N are decimals, and a bare N means two. F does not group, D5 pads to five
  // digits, and an empty or unknown format falls back to the plain number. A value that rounds to
  // zero loses its minus: -0.4 shows as 0.
  const Case cases[] = {
      {0, "N0", "0"},
      {999, "N0", "999"},
      {1000, "N0", "1,000"},
      {1234567, "N0", "1,234,567"},
      {-1234567, "N0", "-1,234,567"},
      {2.5, "N0", "3"},
      {-2.5, "N0", "-3"},
      {1234.4999, "N0", "1,234"},
      {-0.4, "N0", "0"},
      {2147483647, "N0", "2,147,483,647"},
      {1234.5678, "N2", "1,234.57"},
      {0.5, "N1", "0.5"},
      {1234.5, "N", "1,234.50"},
      {1234.5, "F1", "1234.5"},
      {42, "D5", "00042"},
      {1234.5, "", "1234.5"},
      {1234.5, "bogus", "1234.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.value << " as " << c.format);
    EXPECT_EQ(engine::widgets::formatNumber(c.value, c.format), c.shown);
  }
  // The smallest 64-bit integer, written as a difference because 9223372036854775808 does not fit
  // a signed literal. Its negation would overflow, so the formatter cannot simply flip the sign
  // and print.
  EXPECT_EQ(engine::widgets::formatNumber(std::int64_t{-9223372036854775807 - 1}),
            "-9,223,372,036,854,775,808");
  EXPECT_EQ(engine::widgets::formatNumber(NAN, "N0"), "NaN");
}

}  // namespace
