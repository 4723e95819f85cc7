/*
 * Draws its picture as a single quad in the context's draw list, using the batch and vertex types
 * of the UI. The sprite gives the size and texture, the shared material a tint, and the transform
 * the corners' places in the world.
 */
#include "engine/render/sprite_renderer.hpp"

#include "engine/core/transform.hpp"
#include "engine/render/draw_context.hpp"

namespace engine::render {

void SpriteRenderer::draw(DrawContext& ctx) {
  const Sprite* s = sprite.get();
  Vec2 half{0.5f, 0.5f};
  // 200 by 100 pixels at 100 per unit give half extents of 1 and 0.5.
  if (s && s->width() > 0 && s->pixelsPerUnit > 0)
    half = Vec2{static_cast<float>(s->width()), static_cast<float>(s->height())} /
           (2 * s->pixelsPerUnit);
  // Read through `sharedMaterial()`, since `material()` would make a copy for this renderer.
  const Material* mat = sharedMaterial();
  const Color tint = mat ? mat->color : Color::white();
  const Color c{color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
  if (c.a <= 0) return;
  UiBatch state;
  state.texture = s ? &s->texture() : nullptr;
  ctx.list().beginUiBatch(state);
  const Transform& t = transform();
  const float u0 = flipX ? 1.f : 0.f, u1 = 1 - u0;
  const float v0 = flipY ? 0.f : 1.f, v1 = 1 - v0;  // texture rows run from the top
  auto corner = [&](float x, float y, float u, float v) {
    return UiVertex{t.transformPoint({x, y, 0}), {u, v}, c};
  };
  ctx.list().addUiQuad(corner(-half.x, -half.y, u0, v0), corner(half.x, -half.y, u1, v0),
                       corner(half.x, half.y, u1, v1), corner(-half.x, half.y, u0, v1));
}

}  // namespace engine::render
