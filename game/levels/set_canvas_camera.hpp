/// Makes a canvas use the camera a reference holds (often one published from another scene).
#pragma once

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/ref.hpp"
#include "engine/widgets/canvas.hpp"
#include "game/bindings/reference_behaviour.hpp"
#include "game/variables/camera_reference.hpp"

namespace project {

/// On enable and on each change, sets `_canvas`'s world camera to the referenced camera.
class SetCanvasCamera final
    : public common::variables::ReferenceBehaviour<engine::Ref<engine::Camera>,
                                                   common::variables::CameraVariable,
                                                   common::variables::CameraReference> {
 public:
  void OnValueChanged(const engine::Ref<engine::Camera>& oldValue,
                      const engine::Ref<engine::Camera>& newValue) override;

  static void reflect(engine::TypeInfo<SetCanvasCamera>& t);

 private:
  engine::Ref<engine::widgets::Canvas> _canvas;
  bool reportedCanvas_ = false;
};

}  // namespace project
