/// A shared camera: the scene's camera, for canvases and effects that need it.
#pragma once

#include "engine/core/ref.hpp"
#include "engine/render/camera.hpp"
#include "game/variables/variable.hpp"

namespace common::variables {

/// Holds the camera weakly: once its object is destroyed the variable reads null.
class CameraVariable : public Variable<engine::Ref<engine::Camera>> {
 public:
  static void reflect(engine::TypeInfo<CameraVariable>& t);
};

}  // namespace common::variables
