// Makes the camera components nameable from content files.
#include "engine/assets/type_registry.hpp"
#include "game/levels/camera_controller.hpp"
#include "game/levels/camera_variable_setter.hpp"
#include "game/levels/set_canvas_camera.hpp"

ENGINE_REGISTER(project::CameraController, "CameraController");
ENGINE_REGISTER(project::CameraVariableSetter, "CameraVariableSetter");
ENGINE_REGISTER(project::SetCanvasCamera, "SetCanvasCamera");
