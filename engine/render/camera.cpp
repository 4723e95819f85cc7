/*
 * Converts between screen pixels, viewport coordinates, world points and rays, and builds the
 * renderer's matrices. The conversions and the matrices share `frame` for the pose, `halfHeight`
 * for the view's extent and the `safe...` getters for the authored numbers, so picking and drawing
 * agree; a change to one direction of a conversion needs the same change in its inverse. Enabled
 * cameras also register in a shared list, which `Camera::main` scans before it resorts to walking
 * the scenes.
 */
#include "engine/render/camera.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/screen.hpp"
#include "engine/core/transform.hpp"

namespace engine {
namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.f;
constexpr float kMinSize = 1e-4f;
constexpr float kMinFov = 1e-2f;
constexpr float kMaxFov = 179.f;
constexpr float kMinNear = 1e-4f;
// Keeps far minus near, a divisor in the projection matrices, away from zero.
constexpr float kMinDepthRange = 1e-3f;

bool finitePositive(float v) {
  return std::isfinite(v) && v > 0;
}

// The cameras between onEnable and onDisable, so that `Camera::main` (asked every frame by
// input and effects) need not walk the scenes when there is only one candidate.
std::vector<Camera*>& liveCameras() {
  // A function-local static is built on first use, so it does not depend on the initialisation
  // order of other files.
  static std::vector<Camera*> cameras;
  return cameras;
}
}  // namespace

/// The camera's world pose, read once per conversion.
struct Camera::Frame {
  // The axes come from the rotation alone, so the object's scale does not affect the view.
  Vec3 position;
  Vec3 right, up, forward;
};

Camera::~Camera() {
  // Covers a camera destroyed while still listed, which would leave a dangling pointer; erasing an
  // absent one does nothing.
  std::erase(liveCameras(), this);
}

void Camera::onEnable() {
  liveCameras().push_back(this);
}

void Camera::onDisable() {
  std::erase(liveCameras(), this);
}

void Camera::onCreate() {
  // Checked once the file's fields are in; the math below stays finite whatever they are.
  const std::string who = "Camera on \"" + sceneObject().name() + "\": ";
  if (!finitePositive(orthographicSize))
    Log::error(who + "orthographicSize must be above 0, got " + std::to_string(orthographicSize));
  // Written as a negated range so that NaN, which fails every comparison, is reported too.
  if (!(fieldOfView > 0 && fieldOfView < 180))
    Log::error(who + "fieldOfView must lie between 0 and 180 degrees, got " +
               std::to_string(fieldOfView));
  if (!finitePositive(nearClipPlane))
    Log::error(who + "nearClipPlane must be above 0, got " + std::to_string(nearClipPlane));
  if (!(farClipPlane > nearClipPlane) || !std::isfinite(farClipPlane))
    Log::error(who + "farClipPlane must lie beyond nearClipPlane, got " +
               std::to_string(farClipPlane));
}

// The list is in enabling order, which says nothing about hierarchy order. It therefore settles
// the answer only when at most one camera qualifies; with more, the scenes are walked to find the
// first.
Camera* Camera::main() {
  Application* app = Application::currentOrNull();
  if (!app) return nullptr;
  Camera* only = nullptr;
  int candidates = 0;
  for (Camera* c : liveCameras()) {
    const SceneObject& o = c->sceneObject();
    if (&c->app() != app || !c->isActiveAndEnabled() || !o.activeInHierarchy() ||
        !o.compareTag(kMainCameraTag) || !o.scene().isLoaded())
      continue;
    only = c;
    ++candidates;
  }
  if (candidates <= 1) return only;
  // Several: the first in load order and hierarchy order.
  for (const auto& scene : app->scenes().scenes()) {
    if (!scene->isLoaded()) continue;
    for (SceneObject* object : scene->findObjectsWithTag(kMainCameraTag))
      for (Camera* camera : object->getComponents<Camera>())
        if (camera->isActiveAndEnabled()) return camera;
  }
  return nullptr;
}

int Camera::pixelWidth() const {
  return Screen::width();
}
int Camera::pixelHeight() const {
  return Screen::height();
}
float Camera::aspect() const {
  // Both sides are cast first: as integers, 1920 / 1080 would give 1 instead of about 1.78.
  return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
}

// Zero, negative and non-finite sizes fall back to the field's default of 5; tiny positive ones
// are raised to the floor, as `halfHeight` ends up as a divisor.
float Camera::safeOrthographicSize() const {
  return finitePositive(orthographicSize) ? std::max(orthographicSize, kMinSize) : 5.f;
}
float Camera::safeFieldOfView() const {
  return fieldOfView > 0 && fieldOfView < 180 ? std::clamp(fieldOfView, kMinFov, kMaxFov) : 60.f;
}
float Camera::safeNear() const {
  return finitePositive(nearClipPlane) ? std::max(nearClipPlane, kMinNear) : 0.3f;
}
float Camera::safeFar() const {
  // Compared with the corrected near plane, not the authored one. With near 0.3 and far 0.2, the
  // result is 1000.3.
  const float n = safeNear();
  return std::isfinite(farClipPlane) && farClipPlane > n + kMinDepthRange ? farClipPlane
                                                                          : n + 1000.f;
}

float Camera::halfHeight() const {
  // For a 1:2 view the aspect is 0.5, so fit is 0.5625 / 0.5 = 1.125. An orthographic size of 5
  // becomes 5.625, and the half width 5.625 * 0.5 = 2.8125 equals that of the 9:16 view. In
  // perspective the tangent is scaled, not the angle, which keeps the width exact as well.
  const float fit = std::max(1.f, kDesignAspect / aspect());
  return fit *
         (orthographic ? safeOrthographicSize() : std::tan(safeFieldOfView() * 0.5f * kDegToRad));
}

Camera::Frame Camera::frame() const {
  const Transform& t = transform();
  const Quat q = t.rotation();
  return {t.position(), q * Vec3{1, 0, 0}, q * Vec3{0, 1, 0}, q * Vec3{0, 0, 1}};
}

Ray Camera::viewportPointToRay(Vec3 viewport) const {
  const Frame f = frame();
  // Moves the range from 0..1 to -1..1, so the view's centre is 0.
  const float nx = viewport.x * 2 - 1, ny = viewport.y * 2 - 1;
  const float n = safeNear();
  if (orthographic) {
    // Orthographic rays all run along the forward; the viewport point shifts only their origin.
    const float h = halfHeight(), w = h * aspect();
    return Ray(f.position + f.right * (nx * w) + f.up * (ny * h) + f.forward * n, f.forward);
  }
  const float tanHalf = halfHeight();
  const Vec3 through = f.forward + f.right * (nx * tanHalf * aspect()) + f.up * (ny * tanHalf);
  // `through` has depth 1 along the forward; scaled by the near distance it lands on the plane.
  return Ray(f.position + through * n, through);
}

Ray Camera::screenPointToRay(Vec3 screen) const {
  return viewportPointToRay(screenToViewportPoint(screen));
}

Vec3 Camera::viewportToWorldPoint(Vec3 viewport) const {
  const Frame f = frame();
  const float nx = viewport.x * 2 - 1, ny = viewport.y * 2 - 1, d = viewport.z;
  float halfH, halfW;
  // In perspective the extent grows with depth: at 60 degrees and depth 10, the half height is
  // about 0.577 * 10 = 5.77. At depth 0 every viewport point falls on the camera's position.
  halfH = orthographic ? halfHeight() : halfHeight() * d;
  halfW = halfH * aspect();
  return f.position + f.right * (nx * halfW) + f.up * (ny * halfH) + f.forward * d;
}

Vec3 Camera::screenToWorldPoint(Vec3 screen) const {
  return viewportToWorldPoint(screenToViewportPoint(screen));
}

Vec3 Camera::worldToViewportPoint(Vec3 world) const {
  const Frame f = frame();
  const Vec3 rel = world - f.position;
  // Inverse of `viewportToWorldPoint`: the offset is split along the camera's axes, then divided
  // by the half extents at that depth. Behind the camera the perspective extents are negative, so
  // x and y come out mirrored; callers can tell by the negative z.
  const float x = Vec3::dot(rel, f.right), y = Vec3::dot(rel, f.up), d = Vec3::dot(rel, f.forward);
  float halfH;
  if (orthographic) {
    halfH = halfHeight();
  } else {
    halfH = halfHeight() * d;
    // A point on the camera's own plane has no place on the screen; keep it finite.
    if (std::abs(halfH) < 1e-12f) halfH = halfH < 0 ? -1e-12f : 1e-12f;
  }
  const float halfW = halfH * aspect();
  return {x / halfW * 0.5f + 0.5f, y / halfH * 0.5f + 0.5f, d};
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
  return viewportToScreenPoint(worldToViewportPoint(world));
}

Vec3 Camera::viewportToScreenPoint(Vec3 viewport) const {
  return {viewport.x * static_cast<float>(pixelWidth()),
          viewport.y * static_cast<float>(pixelHeight()), viewport.z};
}

Vec3 Camera::screenToViewportPoint(Vec3 screen) const {
  return {screen.x / static_cast<float>(pixelWidth()), screen.y / static_cast<float>(pixelHeight()),
          screen.z};
}

std::optional<Vec3> Camera::screenPointToPlane(Vec3 screen, const Plane& plane) const {
  const Ray ray = screenPointToRay(screen);
  // The ray starts on the near plane, so distances along it count from there and not from the
  // camera.
  if (auto enter = plane.raycast(ray)) return ray.getPoint(*enter);
  return std::nullopt;
}

// The inverse of the camera's pose, with element (row, column) at m[column * 4 + row]. As forward
// is +z in the world but -z in eye space, the matrix also mirrors, which reverses triangle
// winding.
Camera::Matrix Camera::viewMatrix() const {
  const Frame f = frame();
  // Rows: right, up and the backward axis (eye space looks along -z).
  const Vec3 back = -f.forward;
  Matrix m{};
  m[0] = f.right.x, m[4] = f.right.y, m[8] = f.right.z;
  m[1] = f.up.x, m[5] = f.up.y, m[9] = f.up.z;
  m[2] = back.x, m[6] = back.y, m[10] = back.z;
  // Moves the camera to the origin. For one at (0, 0, -10) with the default rotation, m[14] is
  // -10, which puts the world origin ten units ahead along -z.
  m[12] = -Vec3::dot(f.right, f.position);
  m[13] = -Vec3::dot(f.up, f.position);
  m[14] = -Vec3::dot(back, f.position);
  m[15] = 1;
  return m;
}

Camera::Matrix Camera::projectionMatrix() const {
  const float n = safeNear(), fr = safeFar(), a = aspect();
  Matrix m{};
  if (orthographic) {
    const float h = halfHeight();
    m[0] = 1 / (h * a);
    m[5] = 1 / h;
    // Maps eye z = -near to -1 and -far to 1, linearly.
    m[10] = -2 / (fr - n);
    m[14] = -(fr + n) / (fr - n);
    m[15] = 1;
  } else {
    const float f = 1 / halfHeight();
    m[0] = f / a;
    m[5] = f;
    m[10] = (fr + n) / (n - fr);
    // Makes clip w the depth in front of the camera, so the division by w gives the perspective; z
    // then lands on -1 at the near plane and 1 at the far one.
    m[11] = -1;
    m[14] = 2 * fr * n / (n - fr);
  }
  return m;
}

}  // namespace engine
