/// Draws a sprite as a flat picture in the world (facing the camera's default view, -z).
#pragma once

#include "engine/core/color.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/sprite.hpp"

namespace engine::render {

/// The picture is `sprite` pixels / `pixelsPerUnit` world units big, centred on the object.
/// Without a sprite it draws a plain square of one world unit in `color`.
class SpriteRenderer final : public Renderer {
 public:
  Ref<Sprite> sprite;
  Color color = Color::white();
  bool flipX = false, flipY = false;

  void draw(DrawContext& ctx) override;

  static void reflect(TypeInfo<SpriteRenderer>& t);
};

}  // namespace engine::render
