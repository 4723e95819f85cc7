/*
 * Loads TrueType fonts by name and turns their characters into signed-distance glyphs packed in
 * one atlas per font. `get` looks in a shared registry first, then tries the content folder and
 * the system folder, and remembers the outcome, failures included. `load` must succeed before
 * glyphs or kerning are asked for, since both read the parsed font data. `glyph` rasterises a
 * character once, has `place` find it room in the atlas, and serves later requests from its cache.
 */
#include "engine/widgets/font.hpp"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/assets/asset_database.hpp"
#include "engine/assets/content.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"

namespace engine::widgets {
namespace {
constexpr const char* kSystemDir = "/usr/share/fonts/truetype/dejavu";
constexpr int kAtlasWidth = 1024;
constexpr int kAtlasStartHeight = 512;
constexpr int kAtlasMaxHeight = 4096;
constexpr unsigned char kOnEdge = 128;
// With a spread of 8 texels the field falls from 128 by 8 × 16 to exactly 0 at the padding's outer
// edge. Changing the spread, the edge value or this scale alone breaks that fit.
constexpr float kDistanceScale = 16;  // atlas value steps per texel of distance

struct Registry {
  std::string contentDir = "content";
  std::unordered_map<std::string, Font*> fonts;  // null: known to be missing
};
Registry& registry() {
  static auto* r = new Registry();  // fonts live for the whole run
  return *r;
}

}  // namespace

// Content fonts come from the folder of the application that read its content last.
void Font::registerContentInstaller() {
  addContentInstaller(
      [](Application& app) { Font::setContentDir(app.subsystem<AssetDatabase>().contentDir()); });
}

// Keeps the stb type out of the header, which only declares this struct.
struct Font::Info {
  stbtt_fontinfo font;
};

// Defined here because destroying `info_` needs the complete `Info`.
Font::~Font() = default;

// Affects only names not asked for yet: fonts already found, and names already known to be
// missing, stay as they are in the registry.
void Font::setContentDir(std::string dir) {
  registry().contentDir = std::move(dir);
}

Font* Font::get(std::string_view name) {
  Registry& r = registry();
  const std::string key(name);
  if (auto it = r.fonts.find(key); it != r.fonts.end()) return it->second;
  const std::string candidates[] = {
      (std::filesystem::path(r.contentDir) / "fonts" / (key + ".ttf")).string(),
      std::string(kSystemDir) + "/" + key + ".ttf"};
  std::unique_ptr<Font> font(new Font());
  font->name_ = key;
  for (const std::string& file : candidates) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec) && font->load(file)) {
      // The registry's raw pointer takes over ownership, so callers may keep the pointer but must
      // not delete it.
      Font* loaded = font.release();
      r.fonts[key] = loaded;
      return loaded;
    }
  }
  Log::error("font \"" + key + "\": no readable " + key + ".ttf in " + r.contentDir + "/fonts or " +
             kSystemDir + " (install fonts-dejavu-core)");
  // Remembering the miss keeps later calls from searching the disk and logging again.
  r.fonts[key] = nullptr;
  return nullptr;
}

Font* Font::getOrDefault(std::string_view name) {
  if (!name.empty())
    if (Font* f = get(name)) return f;
  return get(kDefaultName);
}

bool Font::load(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  // The bytes stay in a member because stb keeps pointers into them instead of copying; `data_`
  // must not change while `info_` is in use.
  data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (data_.empty()) return false;
  info_ = std::make_unique<Info>();
  const int offset = stbtt_GetFontOffsetForIndex(data_.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&info_->font, data_.data(), offset)) {
    Log::error("font " + file + ": not a TrueType font");
    return false;
  }
  // Scales so that ascent minus descent is 48 pixels. With font units of 1900 and -500 the scale
  // is 48 / 2400 = 0.02, giving an ascent of 38 and a descent of -10.
  scale_ = stbtt_ScaleForPixelHeight(&info_->font, kBaseSize);
  int a = 0, d = 0, g = 0;
  stbtt_GetFontVMetrics(&info_->font, &a, &d, &g);
  ascent_ = static_cast<float>(a) * scale_;
  descent_ = static_cast<float>(d) * scale_;
  lineGap_ = static_cast<float>(g) * scale_;
  atlas_.reset(kAtlasWidth, kAtlasStartHeight, render::TextureData::Format::R8);
  return true;
}

// Packs in shelves: glyphs go left to right, and a new row opens below the tallest of the current
// one. One texel is left free between neighbours so that filtering does not mix them; a glyph 30
// wide placed at x = 1 puts the next at 32.
bool Font::place(int w, int h, int& x, int& y) {
  if (shelfX_ + w + 1 > atlas_.width()) {
    shelfX_ = 1;
    shelfY_ += shelfHeight_ + 1;
    shelfHeight_ = 0;
  }
  while (shelfY_ + h + 1 > atlas_.height()) {
    // The height doubles from 512 up to 4096, the last size allowed.
    if (atlas_.height() * 2 > kAtlasMaxHeight) {
      if (!atlasFullReported_)
        Log::error("font \"" + name_ + "\": the glyph atlas is full; new characters stay blank");
      atlasFullReported_ = true;
      return false;
    }
    // Twice as tall; glyphs keep their texel positions, so layouts stay valid.
    std::vector<std::uint8_t> old = std::move(atlas_.pixels());
    const int oldHeight = atlas_.height();
    atlas_.reset(atlas_.width(), oldHeight * 2, render::TextureData::Format::R8);
    // A straight copy keeps every row in place only because the width has not changed.
    std::copy(old.begin(), old.end(), atlas_.pixels().begin());
  }
  x = shelfX_;
  y = shelfY_;
  shelfX_ += w + 1;
  shelfHeight_ = std::max(shelfHeight_, h);
  return true;
}

const Font::Glyph& Font::glyph(char32_t codepoint) {
  if (auto it = glyphs_.find(codepoint); it != glyphs_.end()) return it->second;
  Glyph g;
  // A character the font lacks gives index 0, the font's own missing-character glyph.
  const int index = stbtt_FindGlyphIndex(&info_->font, static_cast<int>(codepoint));
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&info_->font, index, &advance, &bearing);
  g.advance = static_cast<float>(advance) * scale_;
  int w = 0, h = 0, xoff = 0, yoff = 0;
  unsigned char* sdf = stbtt_GetGlyphSDF(&info_->font, scale_, index, static_cast<int>(kSpread),
                                         kOnEdge, kDistanceScale, &w, &h, &xoff, &yoff);
  int x = 0, y = 0;
  // `place` comes last so that blanks, which have no bitmap, take no atlas room.
  if (sdf && w > 0 && h > 0 && place(w, h, x, y)) {
    for (int row = 0; row < h; ++row)
      std::memcpy(&atlas_.pixels()[static_cast<std::size_t>((y + row) * atlas_.width() + x)],
                  sdf + row * w, static_cast<std::size_t>(w));
    atlas_.markChanged();
    g.visible = true;
    g.tx = static_cast<float>(x);
    g.ty = static_cast<float>(y);
    g.tw = static_cast<float>(w);
    g.th = static_cast<float>(h);
    // stb's offsets run down from the baseline; ours run up.
    g.x0 = static_cast<float>(xoff);
    // The box includes the spread on every side. With yoff = -40 and h = 56 the quad runs from y0
    // = -16 up to y1 = 40.
    g.x1 = static_cast<float>(xoff + w);
    g.y1 = static_cast<float>(-yoff);
    g.y0 = static_cast<float>(-yoff - h);
  }
  if (sdf) stbtt_FreeSDF(sdf, nullptr);
  // Blanks and glyphs that found no room are cached too, so they are not tried again. References
  // into the map stay valid as it grows.
  return glyphs_.emplace(codepoint, g).first->second;
}

float Font::kerning(char32_t left, char32_t right) const {
  return static_cast<float>(stbtt_GetCodepointKernAdvance(&info_->font, static_cast<int>(left),
                                                          static_cast<int>(right))) *
         scale_;
}

}  // namespace engine::widgets
