/// Leaves a fading ribbon behind its moving object (the dash trails).
#pragma once

#include <vector>

#include "engine/core/color.hpp"
#include "engine/core/vector.hpp"
#include "engine/render/renderer.hpp"

namespace engine::render {

/// While `emitting`, records its object's world position every frame (after the late ticks);
/// each point lives `time` seconds of game time, so a freeze holds the trail still. Width and
/// colour run from the start values at the object to the end values at the trail's tail.
class TrailRenderer final : public Renderer {
 public:
  /// Most points a trail keeps; older ones are dropped first.
  static constexpr std::size_t kMaxPoints = 256;

  float time = 0.5f;        ///< seconds a point lives
  float startWidth = 0.2f;  ///< world units at the head
  float endWidth = 0;       ///< at the tail
  Color startColor = Color::white();
  Color endColor = Color::white().withAlpha(0);
  float minVertexDistance = 0.05f;  ///< world units between recorded points
  bool emitting = true;

  /// Drops every recorded point.
  void clear() { points_.clear(); }
  int positionCount() const { return static_cast<int>(points_.size()); }

  void onEnable() override;
  void onLateTick() override;
  void draw(DrawContext& ctx) override;

  static void reflect(TypeInfo<TrailRenderer>& t);

 private:
  struct Point {
    Vec3 position;
    float age = 0;
  };
  std::vector<Point> points_;  // oldest first
  std::vector<Vec3> scratch_;  // head first, for drawing
};

}  // namespace engine::render
