#include "engine/render/virtual_camera.hpp"

#include <cmath>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"

namespace engine::render {

CameraShot CameraShot::blend(const CameraShot& a, const CameraShot& b, float t) {
  // No clamp on t: a custom curve may overshoot on purpose (slerp holds its ends by itself).
  auto lerp = [t](float x, float y) { return x + (y - x) * t; };
  return {a.position + (b.position - a.position) * t, Quat::slerp(a.rotation, b.rotation, t),
          lerp(a.orthographicSize, b.orthographicSize), lerp(a.fieldOfView, b.fieldOfView)};
}

CameraShot VirtualCamera::shot() const {
  const Transform& t = transform();
  return {t.position(), t.rotation(), orthographicSize, fieldOfView};
}

void VirtualCamera::onCreate() {
  // The same bounds the real camera checks: a blend would carry a bad value into it.
  const std::string who = "VirtualCamera on \"" + sceneObject().name() + "\": ";
  if (!(std::isfinite(orthographicSize) && orthographicSize > 0))
    Log::error(who + "orthographicSize must be above 0, got " + std::to_string(orthographicSize));
  if (!(fieldOfView > 0 && fieldOfView < 180))
    Log::error(who + "fieldOfView must lie between 0 and 180 degrees, got " +
               std::to_string(fieldOfView));
}

}  // namespace engine::render
