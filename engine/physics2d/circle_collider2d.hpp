/// A circle collider: the shape of every fighter.
#pragma once

#include "engine/physics2d/collider2d.hpp"

namespace engine::physics2d {

/// The radius scales with the larger of the object's world x and y scale. A radius (or scaled
/// radius) of 0 or less is an authoring error: one error line, and no collider.
class CircleCollider2D final : public Collider2D {
 public:
  static void reflect(TypeInfo<CircleCollider2D>& t);

  /// World units, before scale.
  float radius() const { return radius_; }
  void setRadius(float radius);
  /// The radius in the world: `radius` times the larger world scale of x and y.
  float worldRadius() const;
  /// The centre in the world (position plus the scaled, rotated offset).
  Vec2 worldCenter() const;

 protected:
  void buildShapes(std::vector<Shape>& out) override;

 private:
  float radius_ = 0.5f;
  // The last bad radius reported (authored and scaled), so that each is reported once.
  bool reported_ = false;
  float reportedRadius_ = 0, reportedScaled_ = 0;
};

}  // namespace engine::physics2d
