/// The tags a text label understands: <size=N%>, <size=N>, <color=#rrggbb[aa]> and their closers.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.hpp"

namespace engine::widgets {

/// A stretch of text drawn with one size and colour.
struct TextRun {
  std::string text;
  float sizeScale = 1;                ///< times the label's font size (<size=70%> gives 0.7)
  std::optional<float> absoluteSize;  ///< <size=40> gives 40 canvas units
  std::optional<Color> color;         ///< from <color=...>; otherwise the label's colour
  bool operator==(const TextRun&) const = default;
};

/// Splits `text` into runs. A tag applies until its closer (</size>, </color>) or, without one,
/// to the end of the text, and tags nest. Anything that is not a well-formed tag of these kinds
/// (an unknown tag, a bad value, a '<' without its '>', a closer with nothing open) stays in the
/// text as it was written.
std::vector<TextRun> parseRichText(std::string_view text);

}  // namespace engine::widgets
