/// An image drawn by widgets and sprite renderers: a PNG of content/sprites, or pixels from code.
#pragma once

#include <memory>
#include <string>

#include "engine/assets/asset.hpp"
#include "engine/assets/field_codec.hpp"
#include "engine/render/texture_data.hpp"

namespace engine::render {

/// Loaded from "sprites/NAME" (content/sprites/NAME.png) by the asset database; its name is the
/// file's stem, so `Resources::load<Sprite>("cat")` finds content/sprites/cat.png.
class Sprite final : public Asset {
 public:
  /// Image pixels per world unit, for sprite renderers.
  float pixelsPerUnit = 100;

  int width() const { return texture_.width(); }
  int height() const { return texture_.height(); }
  const TextureData& texture() const { return texture_; }
  TextureData& texture() { return texture_; }
  /// True for the checkerboard that stands in for an image that could not be read.
  bool isPlaceholder() const { return placeholder_; }

  /// A sprite of `width × height` RGBA pixels (rows from the top), owned by the caller.
  static std::unique_ptr<Sprite> fromPixels(int width, int height, const unsigned char* rgba);
  /// Reads a PNG; on failure logs through `ctx` and returns the placeholder's copy, so that
  /// the missing image shows as a magenta checkerboard rather than as nothing.
  static std::unique_ptr<Sprite> loadPng(const std::string& file, ReadContext& ctx);
  /// The shared placeholder (lives for the whole run).
  static Sprite& placeholder();

  /// Makes the asset database of every application read .png files as sprites.
  static void registerLoader();

 private:
  TextureData texture_;
  bool placeholder_ = false;
};

}  // namespace engine::render

/// A sprite field: an asset path ("sprites/hand") or null. A path that does not load leaves the
/// placeholder in the field (after the error line), so that the mistake shows on screen.
template <>
struct engine::FieldCodec<engine::Ref<engine::render::Sprite>> {
  static void read(Ref<render::Sprite>& out, const Json& j, ReadContext& ctx);
};
