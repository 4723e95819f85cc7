/*
 * Holds image bytes in memory, sized and cleared by `reset`, and builds the shared checkerboard
 * once, on first use.
 */
#include "engine/render/texture_data.hpp"

namespace engine::render {

void TextureData::reset(int width, int height, Format format) {
  // A negative size counts as 0 and leaves no pixels.
  width_ = width > 0 ? width : 0;
  height_ = height > 0 ? height : 0;
  format_ = format;
  markChanged();
  pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) *
                     static_cast<std::size_t>(bytesPerPixel()),
                 0);
}

const TextureData& TextureData::placeholder() {
  static const TextureData* checker = [] {
    constexpr int kSize = 16, kCell = 4;
    auto* t = new TextureData(kSize, kSize, Format::Rgba8);
    t->smooth = false;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        // Pixel (5, 2) lies in cell (1, 0); the sum 1 is odd, so it is black.
        const bool magenta = ((x / kCell) + (y / kCell)) % 2 == 0;
        std::uint8_t* p = &t->pixels()[static_cast<std::size_t>(y * kSize + x) * 4];
        p[0] = magenta ? 255 : 0;
        p[1] = 0;
        p[2] = magenta ? 255 : 0;
        p[3] = 255;
      }
    return t;
  }();
  return *checker;
}

}  // namespace engine::render
