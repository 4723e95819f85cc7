/// A TrueType font with a growing atlas of signed-distance glyphs (stb_truetype).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/texture_data.hpp"

namespace engine::widgets {

/// Fonts are shared by name for the whole run and never unloaded. Glyph metrics are in pixels of
/// the atlas's base size; scale them by `size / kBaseSize`. Main thread only.
class Font {
 public:
  static constexpr float kBaseSize = 48;  ///< pixel height the glyphs are rasterised at
  static constexpr float kSpread = 8;     ///< texels of distance around each glyph's outline
  static constexpr const char* kDefaultName = "DejaVuSans-Bold";

  struct Glyph {
    float advance = 0;                     ///< pen advance, base pixels
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  ///< quad around the pen at the baseline, y up
    float tx = 0, ty = 0, tw = 0, th = 0;  ///< its place in the atlas, texels from the top left
    bool visible = false;                  ///< false for blanks (space)
  };

  /// The font of that name: content/fonts/NAME.ttf, else /usr/share/fonts/truetype/dejavu/NAME.ttf.
  /// Null after one error line (per name) when neither file can be read.
  static Font* get(std::string_view name);
  /// `get(name)`, falling back to the default font; null only when that is missing too.
  static Font* getOrDefault(std::string_view name);
  /// Where content fonts are looked for first (the application's content folder).
  static void setContentDir(std::string dir);
  /// Points the fonts at each application's content folder once it is read.
  static void registerContentInstaller();

  const std::string& name() const { return name_; }
  /// The glyph of `codepoint`, rasterised into the atlas on first use.
  const Glyph& glyph(char32_t codepoint);
  /// Extra advance between two characters (base pixels, usually negative).
  float kerning(char32_t left, char32_t right) const;
  float ascent() const { return ascent_; }    ///< above the baseline, base pixels
  float descent() const { return descent_; }  ///< below the baseline (negative)
  float lineGap() const { return lineGap_; }
  /// ascent - descent + lineGap.
  float lineHeight() const { return ascent_ - descent_ + lineGap_; }

  /// One byte per texel: 128 on the outline, 16 per texel of distance (inside brighter).
  const render::TextureData& atlas() const { return atlas_; }

  ~Font();

 private:
  Font() = default;
  bool load(const std::string& file);
  bool place(int w, int h, int& x, int& y);

  std::string name_;
  std::vector<unsigned char> data_;
  struct Info;
  std::unique_ptr<Info> info_;
  float scale_ = 1;
  float ascent_ = 0, descent_ = 0, lineGap_ = 0;
  std::unordered_map<char32_t, Glyph> glyphs_;
  render::TextureData atlas_;
  int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
  bool atlasFullReported_ = false;
};

}  // namespace engine::widgets
