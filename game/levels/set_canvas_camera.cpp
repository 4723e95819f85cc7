/*
 * Passes each new value of the camera reference on to the canvas.
 */
#include "game/levels/set_canvas_camera.hpp"

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"

namespace project {

void SetCanvasCamera::OnValueChanged(const engine::Ref<engine::Camera>& /*oldValue*/,
                                     const engine::Ref<engine::Camera>& newValue) {
  engine::widgets::Canvas* canvas = _canvas.get();
  if (!canvas) {
    // The reference may change often; the flag keeps this to one line per component.
    if (!reportedCanvas_)
      engine::Log::error("SetCanvasCamera \"" + sceneObject().name() +
                         "\": _canvas is not set; no camera is given to it");
    reportedCanvas_ = true;
    return;
  }
  // An empty reference passes null on to the canvas.
  canvas->setWorldCamera(newValue.get());
}

}  // namespace project
