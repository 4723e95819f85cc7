/// Pixels in memory that the backend draws from: sprites, the font atlas, placeholders.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/gpu_resource.hpp"

namespace engine::render {

class TextureData final : public GpuResource {
 public:
  enum class Format : std::uint8_t {
    Rgba8,  ///< four bytes per pixel, straight (not premultiplied) alpha
    R8,     ///< one byte per pixel (the font atlas's distance field)
  };

  TextureData() = default;
  TextureData(int width, int height, Format format) { reset(width, height, format); }

  /// New pixels of this size and format, all zero.
  void reset(int width, int height, Format format);

  int width() const { return width_; }
  int height() const { return height_; }
  Format format() const { return format_; }
  /// Rows from the top, `width × bytesPerPixel` bytes each.
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  std::vector<std::uint8_t>& pixels() { return pixels_; }
  int bytesPerPixel() const { return format_ == Format::Rgba8 ? 4 : 1; }
  /// Smooth (bilinear) or blocky (nearest) sampling.
  bool smooth = true;

  /// A magenta and black checkerboard that stands in for a sprite that could not be loaded.
  static const TextureData& placeholder();

 private:
  int width_ = 0, height_ = 0;
  Format format_ = Format::Rgba8;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace engine::render
