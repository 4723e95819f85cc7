/// An invisible wall along the edges of the main camera's view.
#pragma once

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/component.hpp"
#include "engine/core/plane.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/vector.hpp"

namespace engine {
class Camera;
namespace physics2d {
class EdgeCollider2D;
}
}  // namespace engine

namespace project {

/// Builds, on creation, a closed edge frame where the orthographic main camera's view meets the
/// playfield, using the `EdgeCollider2D` on the same object or one it adds. With `doUpdate` the
/// frame follows the camera every frame. The points are given in the object's own space, so the
/// frame lies on the screen wherever the object sits.
class ScreenEdgeColliders final : public engine::Component {
 public:
  static void reflect(engine::TypeInfo<ScreenEdgeColliders>& t);

  engine::physics2d::EdgeCollider2D* edge() const { return edge_.get(); }

  void onCreate() override;
  void onFrameTick() override;

 private:
  /// The camera when it is there and orthographic; otherwise null, after reporting why.
  engine::Camera* orthographicMain(bool creating);
  engine::Vec2 viewportOnPlane(const engine::Camera& camera, engine::Vec2 viewport) const;
  void setFrame(const engine::Vec3 (&corners)[4]);

  bool doUpdate = false;
  engine::Ref<engine::physics2d::EdgeCollider2D> edge_;
  engine::Plane plane{{0, 0, 1}, 0};
  bool built_ = false;
  bool reportedPerspective_ = false;
};

}  // namespace project
