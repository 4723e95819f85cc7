/// Text in the interface: a font, a size, a colour, alignment, wrapping and rich-text tags.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/widgets/graphic.hpp"
#include "engine/widgets/rich_text.hpp"

namespace engine::widgets {

class Font;

enum class TextAlignment : std::uint8_t {
  TopLeft,
  Top,
  TopRight,
  Left,
  Center,
  Right,
  BottomLeft,
  Bottom,
  BottomRight
};

/// Sizes are canvas units (a `fontSize` of 60 is 60 reference pixels tall). With `richText` the
/// tags of `parseRichText` apply: "3<size=70%>/10" draws the slash and the 10 at 70 %. Text
/// wraps at spaces to the rectangle's width (a word longer than the line breaks where it must)
/// and overflows the rectangle's height rather than being cut.
class TextLabel final : public Graphic {
 public:
  std::string font = "DejaVuSans-Bold";  ///< a file name without .ttf (see `Font::get`)
  float fontSize = 36;
  TextAlignment alignment = TextAlignment::TopLeft;
  bool wrapping = true;
  bool richText = true;
  float lineSpacing = 1;   ///< times the font's line height
  float outlineWidth = 0;  ///< canvas units around every glyph
  Color outlineColor = Color::black();

  const std::string& text() const { return text_; }
  void setText(std::string text) { text_ = std::move(text); }

  /// One laid-out character: its box in the label's local space and the size it was set at.
  struct GlyphBox {
    char32_t codepoint = 0;
    Rect box;
    float size = 0;
    Color color;
    bool tagged = false;  ///< its colour comes from a <color> tag
  };
  /// The visible characters as laid out in `rect` (blanks have no box).
  const std::vector<GlyphBox>& layoutIn(const Rect& rect);
  /// The laid-out characters of the last frame (or of `layoutIn`).
  const std::vector<GlyphBox>& glyphs() const { return glyphs_; }
  /// The height the text needs at `width` (wrapping), and the width of its longest line.
  float preferredHeight(float width);
  float preferredWidth();

  void updateLayout(const Rect& rect) override;
  void paint(WidgetPainter& painter) override;

  static void reflect(TypeInfo<TextLabel>& t);

 private:
  struct Item {
    char32_t cp;
    float size;
    bool hasColor;
    Color color;
  };
  struct TexelRect {
    float x, y, w, h;
  };
  /// Lays out the items in `rect`; fills `glyphs` and `texels` when given. Returns the width of
  /// the longest line and the total height.
  Vec2 layout(const Rect& rect, bool wrap, std::vector<GlyphBox>* glyphs,
              std::vector<TexelRect>* texels);
  void refreshItems();

  std::string text_;
  std::vector<GlyphBox> glyphs_;
  std::vector<TexelRect> texels_;  // per glyph: its cell in the font atlas
  std::vector<Item> items_;
  std::vector<float> advances_;  // scratch of the layout
  struct Line {
    std::size_t begin, end;
    float width, size;
  };
  std::vector<Line> lines_;  // scratch of the layout
  Font* resolved_ = nullptr;
  // What the layout was made from.
  std::string laidText_, laidFont_;
  Rect laidRect_;
  float laidSize_ = -1, laidSpacing_ = -1;
  TextAlignment laidAlignment_ = TextAlignment::TopLeft;
  bool laidWrap_ = false, laidRich_ = false, itemsValid_ = false;
};

}  // namespace engine::widgets

ENGINE_ENUM_NAMES(engine::widgets::TextAlignment,
                  {"TopLeft", engine::widgets::TextAlignment::TopLeft},
                  {"Top", engine::widgets::TextAlignment::Top},
                  {"TopRight", engine::widgets::TextAlignment::TopRight},
                  {"Left", engine::widgets::TextAlignment::Left},
                  {"Center", engine::widgets::TextAlignment::Center},
                  {"Right", engine::widgets::TextAlignment::Right},
                  {"BottomLeft", engine::widgets::TextAlignment::BottomLeft},
                  {"Bottom", engine::widgets::TextAlignment::Bottom},
                  {"BottomRight", engine::widgets::TextAlignment::BottomRight});
