/*
 * Stores the points of a line and hands them to `DrawContext::addStrip` in world space, which does
 * the actual ribbon building. Reads and writes outside the valid indices are harmless, and fewer
 * than two points draw nothing.
 */
#include "engine/render/line_renderer.hpp"

#include <algorithm>

#include "engine/core/transform.hpp"
#include "engine/render/draw_context.hpp"

namespace engine::render {

void LineRenderer::setPositionCount(int count) {
  positions_.resize(static_cast<std::size_t>(std::max(count, 0)));
}

void LineRenderer::setPosition(int index, Vec3 position) {
  if (index >= 0 && index < positionCount()) positions_[static_cast<std::size_t>(index)] = position;
}

Vec3 LineRenderer::getPosition(int index) const {
  if (index >= 0 && index < positionCount()) return positions_[static_cast<std::size_t>(index)];
  return {};
}

void LineRenderer::draw(DrawContext& ctx) {
  if (positions_.size() < 2) return;
  const Vec3* points = positions_.data();
  std::size_t count = positions_.size();
  // World-space points of an open line are passed on directly; only the other cases pay for a
  // copy.
  if (!useWorldSpace || loop) {
    scratch_.clear();
    const Transform& t = transform();
    for (const Vec3& p : positions_) scratch_.push_back(useWorldSpace ? p : t.transformPoint(p));
    // The closing point counts as the line's last, so it takes the end width and colour where it
    // meets the start.
    if (loop) scratch_.push_back(scratch_.front());
    points = scratch_.data();
    count = scratch_.size();
  }
  ctx.addStrip(points, count, startWidth, endWidth, startColor, endColor, sharedMaterial());
}

}  // namespace engine::render
