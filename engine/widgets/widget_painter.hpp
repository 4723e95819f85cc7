/// How graphics put their triangles into the frame's draw list while their canvas is drawn.
#pragma once

#include "engine/core/color.hpp"
#include "engine/core/vector.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/matrix.hpp"
#include "engine/widgets/rect_transform.hpp"

namespace engine::render {
class TextureData;
}

namespace engine::widgets {

/// Points are in the painted widget's local space (canvas units); `toTarget` carries them to
/// view pixels (screen canvases) or world units (world canvases). Colours are multiplied by the
/// alpha of the canvas groups above.
class WidgetPainter {
 public:
  WidgetPainter(render::DrawList& list, const render::Mat4& toTarget, const Rect& rect, float alpha,
                const render::UiBatch& state, float pixelsPerUnit)
      : list_(list),
        toTarget_(toTarget),
        rect_(rect),
        alpha_(alpha),
        state_(state),
        pixelsPerUnit_(pixelsPerUnit) {}

  /// The painted widget's rectangle in its local space.
  const Rect& rect() const { return rect_; }

  /// An axis-aligned quad from `p0` to `p1` with texture coordinates `uv0` (at p0) to `uv1`.
  void quad(Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1, Color color, const render::TextureData* texture,
            render::UiMode mode = render::UiMode::Image, float outlineTexels = 0,
            Color outlineColor = Color::black());
  /// A fan of triangles around `points[0]` (a convex polygon), with one uv and colour for all.
  void fan(const Vec2* points, const Vec2* uvs, int count, Color color,
           const render::TextureData* texture);

  float alpha() const { return alpha_; }
  /// View pixels per canvas unit of this widget (for sizes that must stay crisp).
  float pixelsPerUnit() const { return pixelsPerUnit_; }

 private:
  render::UiVertex vertex(Vec2 p, Vec2 uv, const Color& c) const;
  render::DrawList& list_;
  const render::Mat4& toTarget_;
  Rect rect_;
  float alpha_;
  const render::UiBatch& state_;
  float pixelsPerUnit_;
};

}  // namespace engine::widgets
