/*
 * Records where an object has been and draws that path as a strip. The late tick ages the points,
 * drops expired ones and then adds the present position; `draw` lists them newest first, so the
 * strip starts at the object.
 */
#include "engine/render/trail_renderer.hpp"

#include <algorithm>

#include "engine/core/application.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/draw_context.hpp"

namespace engine::render {

void TrailRenderer::onEnable() {
  points_.reserve(kMaxPoints);
}

void TrailRenderer::onLateTick() {
  const float dt = app().time().deltaTime();
  for (Point& p : points_) p.age += dt;
  const float life = std::max(time, 0.f);
  // All points age by the same step and new ones join at the back, so the expired ones form a run
  // at the front.
  const auto dead =
      std::find_if(points_.begin(), points_.end(), [life](const Point& p) { return p.age < life; });
  points_.erase(points_.begin(), dead);
  if (!emitting) return;
  const Vec3 here = transform().position();
  // Measured from the last recorded point, so slow movement adds up until it counts.
  if (!points_.empty() && Vec3::distance(points_.back().position, here) < minVertexDistance) return;
  if (points_.size() >= kMaxPoints) points_.erase(points_.begin());
  points_.push_back({here, 0});
}

void TrailRenderer::draw(DrawContext& ctx) {
  if (points_.empty()) return;
  scratch_.clear();
  // The head follows the object between recorded points, so the trail never lags behind it.
  if (emitting) scratch_.push_back(transform().position());
  for (auto it = points_.rbegin(); it != points_.rend(); ++it) scratch_.push_back(it->position);
  ctx.addStrip(scratch_.data(), scratch_.size(), startWidth, endWidth, startColor, endColor,
               sharedMaterial());
}

}  // namespace engine::render
