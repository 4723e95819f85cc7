/// An edge collider: a polyline of segments (walls, screen frames).
#pragma once

#include <vector>

#include "engine/physics2d/collider2d.hpp"

namespace engine::physics2d {

/// Points are in the object's local space (plus the offset, scaled with the object); each pair
/// of neighbours makes a segment. Fewer than two distinct points is an authoring error:
/// one error line, and no collider. Repeated neighbours are skipped; a polyline that ends where
/// it starts is a closed loop. The wall holds from both sides and is smooth at its corners.
class EdgeCollider2D final : public Collider2D {
 public:
  static void reflect(TypeInfo<EdgeCollider2D>& t);

  const std::vector<Vec2>& points() const { return points_; }
  /// Replaces the points; the same points again change nothing (a frame updated every frame
  /// does not churn its contacts).
  void setPoints(std::vector<Vec2> points);
  /// Extra thickness around the segments in world units (default 0).
  float edgeRadius() const { return edgeRadius_; }
  void setEdgeRadius(float radius);

 protected:
  void buildShapes(std::vector<Shape>& out) override;

 private:
  std::vector<Vec2> points_{{-0.5f, 0}, {0.5f, 0}};
  float edgeRadius_ = 0;
  std::size_t reportedCount_ = 2;  // the last bad point count reported, so that it is reported once
  bool reported_ = false;
};

}  // namespace engine::physics2d
