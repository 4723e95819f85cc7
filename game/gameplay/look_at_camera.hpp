/// Turns an object to face a camera every frame (labels, markers, billboards).
#pragma once

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/component.hpp"
#include "engine/core/quaternion.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/vector.hpp"

namespace common::variables {
class CameraVariable;
}

namespace project {

/// Points the object's forward (+z) at the position of the camera held by `_camera`, with
/// world up (+y) as its up; does nothing while the variable holds no camera.
class LookAtCamera final : public engine::Component {
 public:
  static void reflect(engine::TypeInfo<LookAtCamera>& t);

  /// The rotation whose forward is `forward` and whose up leans to `up`; when the two are
  /// parallel, the shortest turn onto `forward`. Identity for a zero `forward`.
  static engine::Quat lookRotation(engine::Vec3 forward, engine::Vec3 up);

  /// The variable it reads, for wiring in code (content files name it as a field).
  void SetCamera(common::variables::CameraVariable* camera);

  void onStart() override;
  void onFrameTick() override;

 private:
  engine::Ref<common::variables::CameraVariable> _camera;
};

}  // namespace project
