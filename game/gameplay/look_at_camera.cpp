/*
 * Each frame the vector from object to camera becomes three perpendicular axes, then a quaternion
 * written as the object's rotation. The camera is read through the variable every time, so it may
 * arrive or change after the start; until there is one, the rotation stays untouched.
 */
#include "game/gameplay/look_at_camera.hpp"

#include <cmath>

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "game/variables/camera_variable.hpp"

namespace project {

using engine::Quat;
using engine::Vec3;

Quat LookAtCamera::lookRotation(Vec3 forward, Vec3 up) {
  const Vec3 f = forward.normalized();
  if (f.sqrLength() == 0) return Quat::identity();
  const Vec3 r = Vec3::cross(up, f).normalized();
  // A zero cross product means `up` gives no sideways axis, so roll is left to the shortest turn.
  if (r.sqrLength() == 0) return Quat::fromTo({0, 0, 1}, f);
  const Vec3 u = Vec3::cross(f, r);
  // The rotation whose columns are r, u, f (the images of x, y and z).
  const float trace = r.x + u.y + f.z;
  // Each branch divides by a root built from the largest diagonal term, which keeps `s` well above
  // zero. Forward (0, 0, -1) with up +y gives r = (-1, 0, 0) and trace -1; the third branch has s
  // = 4 and yields (0, 1, 0, 0), a half turn about y.
  Quat q;
  if (trace > 0) {
    const float s = std::sqrt(trace + 1) * 2;
    q = {(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, s / 4};
  } else if (r.x > u.y && r.x > f.z) {
    const float s = std::sqrt(1 + r.x - u.y - f.z) * 2;
    q = {s / 4, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s};
  } else if (u.y > f.z) {
    const float s = std::sqrt(1 + u.y - r.x - f.z) * 2;
    q = {(u.x + r.y) / s, s / 4, (f.y + u.z) / s, (f.x - r.z) / s};
  } else {
    const float s = std::sqrt(1 + f.z - r.x - u.y) * 2;
    q = {(f.x + r.z) / s, (f.y + u.z) / s, s / 4, (r.y - u.x) / s};
  }
  return q.normalized();
}

void LookAtCamera::SetCamera(common::variables::CameraVariable* camera) {
  _camera = camera;
}

void LookAtCamera::onStart() {
  if (!_camera)
    engine::Log::error("LookAtCamera on \"" + sceneObject().name() + "\": _camera is not set");
}

void LookAtCamera::onFrameTick() {
  if (!_camera) return;
  const engine::Camera* camera = _camera->Value().get();
  if (!camera) return;
  engine::Transform& t = transform();
  t.setRotation(lookRotation(camera->transform().position() - t.position(), {0, 1, 0}));
}

}  // namespace project
