/// A camera field: a constant (a camera component) or a `CameraVariable`.
#pragma once

#include "game/variables/camera_variable.hpp"
#include "game/variables/reference.hpp"

namespace common::variables {

class CameraReference : public Reference<engine::Ref<engine::Camera>, CameraVariable> {
 public:
  using Reference::Reference;
  static void reflect(engine::TypeInfo<CameraReference>& t);
};

}  // namespace common::variables
