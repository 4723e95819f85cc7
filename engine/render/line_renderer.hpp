/// Draws a polyline as a camera-facing ribbon (the aiming line).
#pragma once

#include <vector>

#include "engine/core/color.hpp"
#include "engine/core/vector.hpp"
#include "engine/render/renderer.hpp"

namespace engine::render {

/// Points are in world space, or in the object's local space when `useWorldSpace` is false.
/// Width and colour run from the start values at the first point to the end values at the last.
/// A `FadeLine` material fades the line out after its float "dist" (world units along the line).
class LineRenderer final : public Renderer {
 public:
  bool useWorldSpace = true;
  bool loop = false;        ///< joins the last point back to the first
  float startWidth = 0.1f;  ///< world units
  float endWidth = 0.1f;
  Color startColor = Color::white();
  Color endColor = Color::white();

  int positionCount() const { return static_cast<int>(positions_.size()); }
  /// Grows with points at the origin, or drops points from the end; negative counts as 0.
  void setPositionCount(int count);
  /// Index outside 0..positionCount()-1: ignored (reads give the origin).
  void setPosition(int index, Vec3 position);
  Vec3 getPosition(int index) const;
  void setPositions(const std::vector<Vec3>& positions) { positions_ = positions; }
  const std::vector<Vec3>& positions() const { return positions_; }

  void draw(DrawContext& ctx) override;

  static void reflect(TypeInfo<LineRenderer>& t);

 private:
  std::vector<Vec3> positions_;
  std::vector<Vec3> scratch_;  // world points of this frame, kept to avoid allocating
};

}  // namespace engine::render
