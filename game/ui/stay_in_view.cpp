/*
 * Adds `offset`, unrotated, to the main camera's position; without a main camera the object stays
 * where it is.
 */
#include "game/ui/stay_in_view.hpp"

#include "engine/core/transform.hpp"
#include "engine/render/camera.hpp"

namespace project::ui {

void StayInView::follow() {
  if (const engine::Camera* camera = engine::Camera::main())
    transform().setPosition(camera->transform().position() + offset);
}

}  // namespace project::ui
