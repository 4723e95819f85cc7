/// Publishes the camera of its object, so that objects in other scenes can find it.
#pragma once

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "game/variables/camera_variable.hpp"

namespace project {

/// Before the first frame, writes its object's camera into `_cameraVariable`.
class CameraVariableSetter final : public engine::Component {
 public:
  void onStart() override;

  static void reflect(engine::TypeInfo<CameraVariableSetter>& t);

 private:
  engine::Ref<common::variables::CameraVariable> _cameraVariable;
};

}  // namespace project
