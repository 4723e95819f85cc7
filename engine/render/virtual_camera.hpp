/// A place a camera may be: a pose and lens that a camera rig gives its real camera.
#pragma once

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/component.hpp"
#include "engine/core/quaternion.hpp"
#include "engine/core/vector.hpp"

namespace engine::render {

/// What a real camera takes from a virtual camera: where it is, which way it looks, its lens.
struct CameraShot {
  Vec3 position;
  Quat rotation;
  float orthographicSize = 5;  ///< half the view's height in world units
  float fieldOfView = 60;      ///< vertical, in degrees

  /// From `a` to `b` by `t`: position and lens along a line, rotation along the shorter arc.
  static CameraShot blend(const CameraShot& a, const CameraShot& b, float t);
};

/// Draws nothing: its transform's world position and rotation are the pose, and the lens values
/// below the ones a real camera (orthographic or perspective, whichever it is) takes while this
/// virtual camera is live. Moving it while live moves the real camera with it.
class VirtualCamera final : public Component {
 public:
  float orthographicSize = 5;  ///< for orthographic cameras; > 0
  float fieldOfView = 60;      ///< for perspective cameras, degrees; 0 < fov < 180

  /// The pose and lens now.
  CameraShot shot() const;

  void onCreate() override;
  static void reflect(TypeInfo<VirtualCamera>& t);
};

}  // namespace engine::render
