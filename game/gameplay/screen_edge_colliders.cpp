/*
 * Turns the four corners of an orthographic camera's view into a closed edge collider. onCreate
 * finds the camera, casts the corners onto a plane, obtains the collider and sets built_.
 * onFrameTick later works the corners out from pixel positions, and does nothing unless doUpdate
 * is set and that creation succeeded. Both pass the corners to setFrame in the same order: bottom
 * left, top left, top right, bottom right.
 */
#include "game/gameplay/screen_edge_colliders.hpp"

#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics2d/edge_collider2d.hpp"
#include "engine/render/camera.hpp"

namespace project {

using engine::Vec2;
using engine::Vec3;

namespace {
constexpr char kNoCamera[] = "Camera.main not found, failed to create edge colliders";
constexpr char kNotOrthographic[] =
    "Camera.main is not Orthographic, failed to create edge colliders";
}  // namespace

engine::Camera* ScreenEdgeColliders::orthographicMain(bool creating) {
  // The main camera of this object's own scene first: a level made while the screen it
  // replaces is still loaded would otherwise frame that screen's view.
  engine::Camera* camera = nullptr;
  // The loop has no break, so with several active cameras tagged MainCamera in the scene the last
  // one found is used.
  for (engine::Camera* c : scene().findObjectsOfType<engine::Camera>())
    if (c->sceneObject().tag() == "MainCamera" && c->isActiveAndEnabled()) camera = c;
  if (!camera) camera = engine::Camera::main();
  if (!camera) {
    if (creating) engine::Log::error(kNoCamera);
    return nullptr;
  }
  if (!camera->orthographic) {
    // Told once: an update every frame would otherwise repeat it for as long as it lasts.
    if (creating || !reportedPerspective_) engine::Log::error(kNotOrthographic);
    reportedPerspective_ = true;
    return nullptr;
  }
  // An orthographic camera clears the flag, so a later change back to perspective is reported once
  // more.
  reportedPerspective_ = false;
  return camera;
}

Vec2 ScreenEdgeColliders::viewportOnPlane(const engine::Camera& camera, Vec2 viewport) const {
  const engine::Ray ray = camera.viewportPointToRay({viewport.x, viewport.y, 0});
  const auto enter = plane.raycast(ray);
  if (!enter) {
    engine::Log::error("Missed plane");
    return {};
  }
  return ray.getPoint(*enter).xy();
}

void ScreenEdgeColliders::onCreate() {
  engine::Camera* camera = orthographicMain(true);
  if (!camera) return;
  const Vec2 bl = viewportOnPlane(*camera, {0, 0}), tl = viewportOnPlane(*camera, {0, 1}),
             tr = viewportOnPlane(*camera, {1, 1}), br = viewportOnPlane(*camera, {1, 0});
  edge_ = getComponent<engine::physics2d::EdgeCollider2D>();
  if (!edge_) edge_ = &sceneObject().addComponent<engine::physics2d::EdgeCollider2D>();
  setFrame({Vec3(bl), Vec3(tl), Vec3(tr), Vec3(br)});
  built_ = true;
}

void ScreenEdgeColliders::onFrameTick() {
  if (!doUpdate || !built_ || !edge_) return;
  engine::Camera* camera = orthographicMain(false);
  if (!camera) return;
  const float w = static_cast<float>(camera->pixelWidth());
  const float h = static_cast<float>(camera->pixelHeight());
  const float z = camera->nearClipPlane;
  setFrame({camera->screenToWorldPoint({0, 0, z}), camera->screenToWorldPoint({0, h, z}),
            camera->screenToWorldPoint({w, h, z}), camera->screenToWorldPoint({w, 0, z})});
}

void ScreenEdgeColliders::setFrame(const Vec3 (&corners)[4]) {
  const engine::Transform& t = transform();
  std::vector<Vec2> points;
  // World z is set to 0 before the conversion, so the near plane depth that onFrameTick uses
  // cannot shift the local x and y when the object is tilted.
  for (const Vec3& c : corners) points.push_back(t.inverseTransformPoint({c.x, c.y, 0}).xy());
  // Four corners become five points: repeating the first adds the segment from bottom right back
  // to bottom left.
  points.push_back(points.front());
  edge_->setPoints(std::move(points));
}

}  // namespace project
