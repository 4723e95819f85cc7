/*
 * On start, looks up the Camera on its own object and stores a reference to it in the assigned
 * variable; with no variable assigned it logs an error and stores nothing.
 */
#include "game/levels/camera_variable_setter.hpp"

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"

namespace project {

void CameraVariableSetter::onStart() {
  common::variables::CameraVariable* variable = _cameraVariable.get();
  if (!variable) {
    engine::Log::error("CameraVariableSetter \"" + sceneObject().name() +
                       "\": _cameraVariable is not set; the camera is not published");
    return;
  }
  variable->SetValue(engine::Ref<engine::Camera>(sceneObject().getComponent<engine::Camera>()));
}

}  // namespace project
