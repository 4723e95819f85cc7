/*
 * Turns an authored radius and offset into a single world-space circle, which the base class makes
 * into a fixture. An unusable size or centre yields no shape at all, and the last reported values
 * are remembered to keep the log quiet.
 */
#include "engine/physics2d/circle_collider2d.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"

namespace engine::physics2d {

void CircleCollider2D::setRadius(float radius) {
  if (radius == radius_) return;
  radius_ = radius;
  shapeChanged();
}

float CircleCollider2D::worldRadius() const {
  // abs keeps the radius positive on a mirrored object: radius 0.5 under scale (-2, 3) gives 1.5.
  const Vec3 s = transform().lossyScale();
  return radius_ * std::max(std::abs(s.x), std::abs(s.y));
}

Vec2 CircleCollider2D::worldCenter() const {
  return transform().transformPoint({offset().x, offset().y, 0}).xy();
}

void CircleCollider2D::buildShapes(std::vector<Shape>& out) {
  const float r = worldRadius();
  const Vec2 centre = worldCenter();
  // Written as a negated test so that NaN, which fails every comparison, is caught too.
  if (!(std::isfinite(r) && r > 0) || !std::isfinite(centre.x) || !std::isfinite(centre.y)) {
    // Reported once per bad value: the scale check asks again every step.
    auto same = [](float x, float y) { return x == y || (std::isnan(x) && std::isnan(y)); };
    if (!reported_ || !same(radius_, reportedRadius_) || !same(r, reportedScaled_))
      Log::error("CircleCollider2D on \"" + sceneObject().name() +
                 "\": the radius must be above 0 (radius " + std::to_string(radius_) + ", scaled " +
                 std::to_string(r) + "); no collider");
    reported_ = true;
    reportedRadius_ = radius_;
    reportedScaled_ = r;
    return;
  }
  reported_ = false;  // any bad value later is news
  Shape shape;
  shape.centre = centre;
  shape.radius = r;
  out.push_back(std::move(shape));
}

}  // namespace engine::physics2d
