/*
 * Builds sprites from PNG files or raw RGBA bytes, with a checkerboard for images that cannot be
 * read. The loader registered for "png" and the checkerboard both end in `fromPixels`, so each
 * sprite holds its own copy of the pixels. A JSON field takes the other path: it asks for an asset
 * by its path and refers to what comes back, or to the one shared checkerboard.
 */
#include "engine/render/sprite.hpp"

#include <stb_image.h>

#include <cstring>

#include "engine/assets/asset_database.hpp"
#include "engine/assets/read_context.hpp"

namespace engine::render {

std::unique_ptr<Sprite> Sprite::fromPixels(int width, int height, const unsigned char* rgba) {
  auto sprite = std::make_unique<Sprite>();
  sprite->texture_.reset(width, height, TextureData::Format::Rgba8);
  // Copies width * height * 4 bytes, so 16 by 16 pixels need 1024 bytes in `rgba`. Null leaves the
  // pixels zero, which is fully transparent.
  if (rgba && width > 0 && height > 0)
    std::memcpy(sprite->texture_.pixels().data(), rgba, sprite->texture_.pixels().size());
  return sprite;
}

Sprite& Sprite::placeholder() {
  static Sprite* shared = [] {
    const TextureData& checker = TextureData::placeholder();
    Sprite* s = fromPixels(checker.width(), checker.height(), checker.pixels().data()).release();
    s->texture_.smooth = false;
    s->placeholder_ = true;
    s->setName("placeholder");
    return s;
  }();
  return *shared;
}

std::unique_ptr<Sprite> Sprite::loadPng(const std::string& file, ReadContext& ctx) {
  int w = 0, h = 0, channels = 0;
  // The final 4 makes stb expand any PNG to RGBA, whatever `channels` reports; `fromPixels` relies
  // on that layout.
  unsigned char* data = stbi_load(file.c_str(), &w, &h, &channels, 4);
  if (!data) {
    ctx.error(std::string("cannot read the image: ") + stbi_failure_reason());
    const Sprite& stand = placeholder();
    // The caller will own and delete the result, so it must not be the shared placeholder itself.
    auto copy = fromPixels(stand.width(), stand.height(), stand.texture().pixels().data());
    copy->texture_.smooth = false;
    copy->placeholder_ = true;
    return copy;
  }
  auto sprite = fromPixels(w, h, data);
  stbi_image_free(data);
  return sprite;
}

void Sprite::registerLoader() {
  AssetDatabase::registerBuiltinLoader(
      "png", [](const std::string& file, ReadContext& ctx) -> std::unique_ptr<Asset> {
        return loadPng(file, ctx);
      });
}

}  // namespace engine::render

void engine::FieldCodec<engine::Ref<engine::render::Sprite>>::read(Ref<render::Sprite>& out,
                                                                   const Json& j,
                                                                   ReadContext& ctx) {
  // Input of the wrong kind is reported and leaves `out` as it was.
  if (j.is_null()) {
    out = nullptr;
  } else if (j.is_string()) {
    Object* asset = detail::loadAssetRef(j.get<std::string>(), ctx);
    if (!asset)
      out = &render::Sprite::placeholder();
    else if (auto* sprite = dynamic_cast<render::Sprite*>(asset))
      out = sprite;
    else
      ctx.error("expected a sprite, got the " + detail::describeObject(*asset));
  } else {
    ctx.expected("a sprite path (\"sprites/NAME\") or null", j);
  }
}
