#include "engine/physics2d/edge_collider2d.hpp"

#include <box2d/b2_common.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"

namespace engine::physics2d {

void EdgeCollider2D::setPoints(std::vector<Vec2> points) {
  if (points == points_) return;
  points_ = std::move(points);
  reported_ = false;
  shapeChanged();
}

void EdgeCollider2D::setEdgeRadius(float radius) {
  if (!(std::isfinite(radius) && radius >= 0) || radius == edgeRadius_) return;
  edgeRadius_ = radius;
  shapeChanged();
}

void EdgeCollider2D::buildShapes(std::vector<Shape>& out) {
  // Box2D refuses corners closer than its slop (it asserts); keep clear of it with a margin,
  // since the corners are measured again in the body's frame.
  constexpr float kMinGap = 4 * b2_linearSlop;
  const Transform& t = transform();
  const Vec2 off = offset();
  Shape shape;
  shape.chain = true;
  for (Vec2 p : points_) {
    const Vec2 w = t.transformPoint({p.x + off.x, p.y + off.y, 0}).xy();
    if (!std::isfinite(w.x) || !std::isfinite(w.y)) continue;
    if (!shape.points.empty() && Vec2::distance(shape.points.back(), w) <= kMinGap) continue;
    shape.points.push_back(w);
  }
  // A frame that ends where it began is a loop (no loose ends to catch on).
  if (shape.points.size() >= 4 &&
      Vec2::distance(shape.points.back(), shape.points.front()) <= kMinGap) {
    shape.points.pop_back();
    // The closing segment must be as long as the others.
    while (shape.points.size() > 3 &&
           Vec2::distance(shape.points.back(), shape.points.front()) <= kMinGap)
      shape.points.pop_back();
    shape.loop = Vec2::distance(shape.points.back(), shape.points.front()) > kMinGap;
  }
  if (shape.points.size() < 2) {
    if (!reported_ || reportedCount_ != points_.size())
      Log::error("EdgeCollider2D on \"" + sceneObject().name() +
                 "\": needs at least two distinct points, got " + std::to_string(points_.size()) +
                 " point(s) of which " + std::to_string(shape.points.size()) +
                 " distinct; no collider");
    reported_ = true;
    reportedCount_ = points_.size();
    return;
  }
  shape.radius = std::isfinite(edgeRadius_) && edgeRadius_ > 0 ? edgeRadius_ : 0;
  if (shape.points.size() == 2) {
    // One segment has no corners to catch on: a plain two-sided edge.
    shape.chain = false;
    shape.segment = true;
    out.push_back(std::move(shape));
    return;
  }
  // Box2D's chains collide on one side only, but without the bumps of loose segments at the
  // corners; two chains back to back make a smooth wall that holds from both sides.
  Shape back = shape;
  std::reverse(back.points.begin(), back.points.end());
  out.push_back(std::move(shape));
  out.push_back(std::move(back));
}

}  // namespace engine::physics2d
