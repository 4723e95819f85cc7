/*
 * Appends interface geometry to a render list, moving points through toTarget_ and scaling colours
 * by alpha_. Each call copies state_ and adjusts the copy, so its texture and mode do not carry
 * over to the next.
 */
#include "engine/widgets/widget_painter.hpp"

namespace engine::widgets {

render::UiVertex WidgetPainter::vertex(Vec2 p, Vec2 uv, const Color& c) const {
  return {toTarget_.transformPoint({p.x, p.y, 0}), uv, c};
}

void WidgetPainter::quad(Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1, Color color,
                         const render::TextureData* texture, render::UiMode mode,
                         float outlineTexels, Color outlineColor) {
  // Returning on zero alpha comes before a batch is begun.
  color.a *= alpha_;
  // The outline is drawn at the fill's alpha too: nothing of a transparent glyph shows.
  if (color.a <= 0) return;
  render::UiBatch state = state_;
  state.texture = texture;
  state.mode = mode;
  state.outlineWidth = outlineTexels;
  state.outlineColor = outlineColor;
  list_.beginUiBatch(state);
  // Corners go round the rectangle from p0, through p1 as the opposite corner.
  list_.addUiQuad(vertex(p0, uv0, color), vertex({p1.x, p0.y}, {uv1.x, uv0.y}, color),
                  vertex(p1, uv1, color), vertex({p0.x, p1.y}, {uv0.x, uv1.y}, color));
}

void WidgetPainter::fan(const Vec2* points, const Vec2* uvs, int count, Color color,
                        const render::TextureData* texture) {
  color.a *= alpha_;
  if (count < 3 || color.a <= 0) return;
  render::UiBatch state = state_;
  state.texture = texture;
  state.mode = render::UiMode::Image;
  render::UiBatch& batch = list_.beginUiBatch(state);
  // Indices count from the start of the list's vertices, so the fan's must be offset by those
  // already there.
  const auto base = static_cast<std::uint32_t>(list_.uiVertices.size());
  for (int i = 0; i < count; ++i) list_.uiVertices.push_back(vertex(points[i], uvs[i], color));
  // Triangles share the first point: five points give (0,1,2), (0,2,3) and (0,3,4), adding nine
  // indices to the batch.
  for (int i = 1; i + 1 < count; ++i) {
    list_.uiIndices.push_back(base);
    list_.uiIndices.push_back(base + static_cast<std::uint32_t>(i));
    list_.uiIndices.push_back(base + static_cast<std::uint32_t>(i + 1));
    batch.indexCount += 3;
  }
}

}  // namespace engine::widgets
