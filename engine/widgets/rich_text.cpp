/*
 * Splits text with size and color tags into runs of a single style. Plain characters gather in a
 * pending string, which becomes a run just before a tag changes the style. Sizes and colours have
 * separate stacks, so the two kinds of tag may overlap without nesting. Whatever is not understood
 * stays in the text as written.
 */
#include "engine/widgets/rich_text.hpp"

#include <charconv>
#include <cmath>

namespace engine::widgets {
namespace {

// Serves both stacks: a size tag sets scale or absolute, a color tag only color, and current joins
// the two.
struct Style {
  float scale = 1;
  std::optional<float> absolute;
  std::optional<Color> color;
};

// The whole string must be a finite number of at least 0, so "12px" fails. A failed parse may
// still have changed out, so callers must go by the result.
bool parseFloat(std::string_view s, float& out) {
  if (s.empty()) return false;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && ptr == s.data() + s.size() && std::isfinite(out) && out >= 0;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<Color> parseHex(std::string_view s) {
  if (s.size() != 7 && s.size() != 9) return std::nullopt;
  if (s[0] != '#') return std::nullopt;
  // Alpha stays 1 when only six digits follow the '#': "#ff8000" gives about 1, 0.5, 0, 1.
  float parts[4] = {1, 1, 1, 1};
  for (std::size_t i = 0; i < (s.size() - 1) / 2; ++i) {
    const int hi = hexDigit(s[1 + i * 2]), lo = hexDigit(s[2 + i * 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    parts[i] = static_cast<float>(hi * 16 + lo) / 255.f;
  }
  return Color{parts[0], parts[1], parts[2], parts[3]};
}

}  // namespace

std::vector<TextRun> parseRichText(std::string_view text) {
  std::vector<TextRun> runs;
  std::vector<Style> sizes, colors;  // open tags, innermost last
  std::string pending;
  auto current = [&] {
    Style s;
    if (!sizes.empty()) {
      // Only the innermost size counts; percentages do not multiply, so 50% inside 200% gives 0.5.
      s.scale = sizes.back().scale;
      s.absolute = sizes.back().absolute;
    }
    if (!colors.empty()) s.color = colors.back().color;
    return s;
  };
  auto flush = [&] {
    if (pending.empty()) return;
    const Style s = current();
    // Text on both sides of a tag that changes nothing joins up: "a<size=100%>b" is one run, "ab".
    if (!runs.empty() && runs.back().sizeScale == s.scale &&
        runs.back().absoluteSize == s.absolute && runs.back().color == s.color) {
      runs.back().text += pending;
    } else {
      runs.push_back({pending, s.scale, s.absolute, s.color});
    }
    pending.clear();
  };

  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '<') {
      pending += text[i++];
      continue;
    }
    const std::size_t close = text.find('>', i + 1);
    const std::size_t nextOpen = text.find('<', i + 1);
    if (close == std::string_view::npos ||
        (nextOpen != std::string_view::npos && nextOpen < close)) {
      pending += text[i++];  // no '>' for this '<': plain text
      continue;
    }
    const std::string_view tag = text.substr(i + 1, close - i - 1);
    bool understood = false;
    if (tag.starts_with("size=")) {
      std::string_view value = tag.substr(5);
      Style s;
      float v = 0;
      if (value.ends_with('%') && parseFloat(value.substr(0, value.size() - 1), v)) {
        s.scale = v / 100.f;
        understood = true;
      } else if (parseFloat(value, v)) {
        s.absolute = v;
        understood = true;
      }
      if (understood) {
        // Must come before the push, as flush takes the style from the stacks and the pending text
        // belongs to the old one.
        flush();
        sizes.push_back(s);
      }
    } else if (tag.starts_with("color=")) {
      if (auto c = parseHex(tag.substr(6))) {
        flush();
        Style s;
        s.color = c;
        colors.push_back(s);
        understood = true;
      }
    } else if (tag == "/size" && !sizes.empty()) {
      flush();
      sizes.pop_back();
      understood = true;
    } else if (tag == "/color" && !colors.empty()) {
      flush();
      colors.pop_back();
      understood = true;
    }
    if (understood) {
      i = close + 1;
    } else {
      // Unknown tags, bad values and closing tags with nothing open are kept whole, so "<b>" shows
      // as typed.
      pending += text.substr(i, close + 1 - i);
      i = close + 1;
    }
  }
  flush();
  return runs;
}

}  // namespace engine::widgets
