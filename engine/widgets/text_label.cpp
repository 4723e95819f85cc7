/*
 * Turns a label's text into positioned glyph boxes and paints them as quads from the font atlas.
 * refreshItems flattens the text into one item per character with its size and colour, layout
 * breaks the items into lines and places them, and paint draws the result. layoutIn guards the
 * first two steps by comparing the current settings with those of the last layout, so an unchanged
 * label costs only the comparison. glyphs_ and texels_ are parallel arrays, while lines_ and
 * advances_ are scratch that each layout call overwrites.
 */
#include "engine/widgets/text_label.hpp"

#include <algorithm>
#include <cmath>

#include "engine/widgets/font.hpp"
#include "engine/widgets/widget_painter.hpp"

namespace engine::widgets {
namespace {
// The most outline the atlas's distance spread can carry, in texels.
constexpr float kMaxOutlineTexels = Font::kSpread - 1;

/// Decodes UTF-8; a broken sequence gives U+FFFD and resumes at the next byte.
template <class Fn>
void decodeUtf8(const std::string& s, Fn&& fn) {
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits tell how many continuation bytes follow; -1 marks a byte that
    // cannot start a character. For E2 82 AC, extra is 2 and the bits 2, 2 and 0x2C combine to
    // U+20AC.
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    char32_t cp = extra == 0 ? c : extra == 1 ? c & 0x1f : extra == 2 ? c & 0x0f : c & 0x07;
    // The length check comes before the loop so that a sequence cut off by the end of the string
    // is not read past it.
    bool ok = extra >= 0 && i + static_cast<std::size_t>(extra) < s.size();
    for (int k = 1; ok && k <= extra; ++k) {
      const auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
      if ((b >> 6) != 2)
        ok = false;
      else
        cp = (cp << 6) | (b & 0x3f);
    }
    if (!ok) {
      fn(U'\uFFFD');
      // Only one byte is skipped: E2 82 41 gives U+FFFD twice, then the intact 'A'.
      ++i;
      continue;
    }
    fn(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
}

bool horizontallyCentred(TextAlignment a) {
  return a == TextAlignment::Top || a == TextAlignment::Center || a == TextAlignment::Bottom;
}
bool rightAligned(TextAlignment a) {
  return a == TextAlignment::TopRight || a == TextAlignment::Right ||
         a == TextAlignment::BottomRight;
}
bool verticallyCentred(TextAlignment a) {
  return a == TextAlignment::Left || a == TextAlignment::Center || a == TextAlignment::Right;
}
bool bottomAligned(TextAlignment a) {
  return a == TextAlignment::BottomLeft || a == TextAlignment::Bottom ||
         a == TextAlignment::BottomRight;
}
}  // namespace

void TextLabel::refreshItems() {
  items_.clear();
  const float base = std::max(fontSize, 0.f);
  auto add = [this](const std::string& s, float size, const std::optional<Color>& c) {
    decodeUtf8(s, [&](char32_t cp) {
      items_.push_back({cp, size, c.has_value(), c.value_or(Color{})});
    });
  };
  if (richText) {
    // An absolute size replaces the label's size, while a scale multiplies it: a fontSize of 60
    // with <size=70%> gives 42.
    for (const TextRun& run : parseRichText(text_))
      add(run.text, run.absoluteSize ? *run.absoluteSize : base * run.sizeScale, run.color);
  } else {
    add(text_, base, std::nullopt);
  }
}

// Works in passes: advances, line breaks, line measures, then placement if glyphs are wanted.
// Results go only to the vectors passed in, so measuring with null leaves the stored glyphs alone.
Vec2 TextLabel::layout(const Rect& rect, bool wrap, std::vector<GlyphBox>* glyphs,
                       std::vector<TexelRect>* texels) {
  if (glyphs) glyphs->clear();
  if (texels) texels->clear();
  Font* f = resolved_;
  if (!f) return {};
  const float base = Font::kBaseSize;
  advances_.resize(items_.size());
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const Item& it = items_[i];
    float adv = it.cp == U'\n' ? 0 : f->glyph(it.cp).advance * it.size / base;
    // Kerning is stored in the advance of the second character of a pair, and applies only when
    // both have the same size and the first is not a newline.
    if (i > 0 && items_[i - 1].size == it.size && items_[i - 1].cp != U'\n')
      adv += f->kerning(items_[i - 1].cp, it.cp) * it.size / base;
    advances_[i] = adv;
  }

  // Lines: break at newlines, and (wrapping) at the last space before the line overflows.
  lines_.clear();
  const float maxWidth = rect.width;
  std::size_t begin = 0;
  float width = 0;
  std::size_t lastSpace = SIZE_MAX;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const char32_t cp = items_[i].cp;
    if (cp == U'\n') {
      lines_.push_back({begin, i, width, 0});
      begin = i + 1;
      width = 0;
      lastSpace = SIZE_MAX;
      continue;
    }
    // A space never starts a wrap, so blanks may hang past the edge. Requiring i > begin keeps at
    // least one character on a line even when it is wider than the rectangle, and a width of 0
    // turns wrapping off.
    if (wrap && maxWidth > 0 && cp != U' ' && i > begin && width + advances_[i] > maxWidth) {
      if (lastSpace != SIZE_MAX && lastSpace >= begin) {
        // The space at the break belongs to neither line. With advances of 10 and a width of 45,
        // "ab cd" overflows at 'd' and splits into "ab" and "cd". The zero width is a placeholder
        // that the measuring pass fills in.
        lines_.push_back({begin, lastSpace, 0, 0});
        begin = lastSpace + 1;
      } else {
        lines_.push_back({begin, i, 0, 0});
        begin = i;
      }
      width = 0;
      // Characters after the break were already passed, so their advances are summed again for the
      // new line.
      for (std::size_t k = begin; k < i; ++k) width += advances_[k];
      lastSpace = SIZE_MAX;
    }
    width += advances_[i];
    if (cp == U' ') lastSpace = i;
  }
  // Added even when nothing follows, so empty text or a trailing newline still takes up a line.
  lines_.push_back({begin, items_.size(), width, 0});

  float total = 0, widest = 0;
  for (Line& line : lines_) {
    // Trailing blanks do not count for alignment.
    std::size_t end = line.end;
    while (end > line.begin && items_[end - 1].cp == U' ') --end;
    line.width = 0;
    for (std::size_t k = line.begin; k < end; ++k) line.width += advances_[k];
    line.size = 0;
    for (std::size_t k = line.begin; k < line.end; ++k)
      line.size = std::max(line.size, items_[k].size);
    // A line without characters has no size of its own and takes the label's.
    if (line.size == 0) line.size = std::max(fontSize, 0.f);
    total += line.size / base * f->lineHeight() * lineSpacing;
    widest = std::max(widest, line.width);
  }
  if (!glyphs) return {widest, total};

  // y grows upwards, and lines are placed downwards from top. For a rectangle from 0 to 100 and a
  // total of 40, top is 100, 70 when centred and 40 at the bottom.
  float top = rect.y + rect.height;
  if (verticallyCentred(alignment))
    top = rect.y + rect.height / 2 + total / 2;
  else if (bottomAligned(alignment))
    top = rect.y + total;
  float y = top;
  for (const Line& line : lines_) {
    const float k = line.size / base;
    // Taken before y steps down, from the line's largest size, so that characters of mixed sizes
    // share one baseline.
    const float baseline = y - k * f->ascent();
    y -= k * f->lineHeight() * lineSpacing;
    float pen = rect.x;
    if (horizontallyCentred(alignment))
      pen = rect.x + (rect.width - line.width) / 2;
    else if (rightAligned(alignment))
      pen = rect.x + rect.width - line.width;
    for (std::size_t i = line.begin; i < line.end; ++i) {
      const Item& it = items_[i];
      const Font::Glyph& g = f->glyph(it.cp);
      pen += advances_[i] - g.advance * it.size / base;  // the kerning part of the advance
      if (g.visible) {
        const float s = it.size / base;
        GlyphBox box;
        box.codepoint = it.cp;
        box.box = {pen + g.x0 * s, baseline + g.y0 * s, (g.x1 - g.x0) * s, (g.y1 - g.y0) * s};
        box.size = it.size;
        box.color = it.hasColor ? it.color : color;
        box.tagged = it.hasColor;
        glyphs->push_back(box);
        if (texels) texels->push_back({g.tx, g.ty, g.tw, g.th});
      }
      pen += g.advance * it.size / base;
    }
  }
  return {widest, total};
}

const std::vector<TextLabel::GlyphBox>& TextLabel::layoutIn(const Rect& rect) {
  const bool itemsStale =
      !itemsValid_ || laidText_ != text_ || laidSize_ != fontSize || laidRich_ != richText;
  // An unresolved font counts as stale, so the lookup is repeated on the next call.
  const bool fontStale = laidFont_ != font || !resolved_;
  if (fontStale) {
    resolved_ = Font::getOrDefault(font);
    laidFont_ = font;
  }
  if (itemsStale) {
    refreshItems();
    laidText_ = text_;
    laidSize_ = fontSize;
    laidRich_ = richText;
    itemsValid_ = true;
  }
  // A new rectangle, wrapping, alignment or spacing reuses the decoded items and only places them
  // again.
  if (itemsStale || fontStale || !(laidRect_ == rect) || laidWrap_ != wrapping ||
      laidAlignment_ != alignment || laidSpacing_ != lineSpacing) {
    layout(rect, wrapping, &glyphs_, &texels_);
    laidRect_ = rect;
    laidWrap_ = wrapping;
    laidAlignment_ = alignment;
    laidSpacing_ = lineSpacing;
  }
  return glyphs_;
}

float TextLabel::preferredHeight(float width) {
  // Brings the items and font up to date before measuring; passing the last rectangle keeps the
  // stored glyphs valid for it.
  layoutIn(laidRect_);
  return layout({0, 0, width, 0}, wrapping, nullptr, nullptr).y;
}

float TextLabel::preferredWidth() {
  layoutIn(laidRect_);
  // Without wrapping, the zero width has no effect on the result.
  return layout({0, 0, 0, 0}, false, nullptr, nullptr).x;
}

void TextLabel::updateLayout(const Rect& rect) {
  layoutIn(rect);
}

void TextLabel::paint(WidgetPainter& painter) {
  if (!resolved_ || glyphs_.empty()) return;
  const render::TextureData& atlas = resolved_->atlas();
  const float aw = static_cast<float>(atlas.width()), ah = static_cast<float>(atlas.height());
  const Color tint = stateTint();
  const Color own = drawColor();
  for (std::size_t i = 0; i < glyphs_.size(); ++i) {
    const GlyphBox& g = glyphs_[i];
    const TexelRect& t = texels_[i];
    Color c = own;
    // A tag's colour replaces the label's but still takes the state tint, and its alpha multiplies
    // the label's, so fading the label fades tagged text too.
    if (g.tagged)
      c = {g.color.r * tint.r, g.color.g * tint.g, g.color.b * tint.b, own.a * g.color.a};
    const float outline = outlineWidth > 0 && g.size > 0
                              ? std::min(outlineWidth * Font::kBaseSize / g.size, kMaxOutlineTexels)
                              : 0;
    // The box's bottom takes the cell's larger v, because y runs up in the box and down in the
    // atlas cell.
    painter.quad(g.box.min(), g.box.max(), {t.x / aw, (t.y + t.h) / ah},
                 {(t.x + t.w) / aw, t.y / ah}, c, &atlas, render::UiMode::Text, outline,
                 outlineColor);
  }
}

}  // namespace engine::widgets
