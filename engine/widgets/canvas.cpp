/*
 * Works out where a canvas sits: the rectangle its children lay out in, and the matrix that
 * carries canvas units to view pixels or world units. For a screen canvas both use the same scale
 * factor, computed anew from the view size on each call. The point conversions go through that
 * matrix, and through the viewing camera when there is one. Enabling a canvas adds it to the
 * widget system, and disabling takes it out.
 */
#include "engine/widgets/canvas.hpp"

#include <cmath>

#include "engine/core/application.hpp"
#include "engine/core/plane.hpp"
#include "engine/core/screen.hpp"
#include "engine/core/transform.hpp"
#include "engine/widgets/widget_system.hpp"

namespace engine::widgets {

void Canvas::onEnable() {
  app().subsystem<WidgetSystem>().addCanvas(*this);
}

void Canvas::onDisable() {
  // Only looked up here, and skipped when null, so disabling a canvas does not need a widget
  // system to exist.
  if (auto* system = app().findSubsystem<WidgetSystem>()) system->removeCanvas(*this);
}

bool Canvas::isRootCanvas() const {
  // Starts at the parent, so the canvas does not count itself.
  for (Transform* p = transform().parent(); p; p = p->parent())
    if (p->sceneObject().getComponent<Canvas>()) return false;
  return true;
}

Canvas* Canvas::screenCanvasOf(const Transform& t) {
  Canvas* root = nullptr;
  // Starts at `t` itself and keeps overwriting `root`, so the outermost canvas wins: a screen
  // canvas nested in a world canvas gives null.
  for (const Transform* p = &t; p; p = p->parent())
    if (auto* c = p->sceneObject().getComponent<Canvas>()) root = c;
  return root && root->renderMode != CanvasRenderMode::WorldSpace ? root : nullptr;
}

const Camera* Canvas::viewCamera() const {
  if (renderMode == CanvasRenderMode::WorldSpace && !worldCamera_) return Camera::main();
  return drawsInWorld() ? worldCamera_.get() : nullptr;
}

Vec3 Canvas::worldToScreenPoint(Vec3 position) const {
  // The layout's matrix leaves the canvas object's own transform out; objects under it have it.
  const Vec3 onTarget = toTarget().transformPoint(transform().inverseTransformPoint(position));
  const Camera* camera = viewCamera();
  // Without a camera a screen canvas's matrix already ends in view pixels, so there is nothing
  // left to project.
  if (!camera) return {onTarget.x, onTarget.y, 0};
  return camera->worldToScreenPoint(onTarget);
}

Vec3 Canvas::screenToWorldPoint(Vec2 screen) const {
  const Camera* camera = viewCamera();
  Vec3 onTarget{screen.x, screen.y, 0};
  if (camera) {
    const render::Mat4 m = toTarget();
    const Vec3 origin = m.transformPoint({0, 0, 0});
    const Vec3 normal = m.transformDirection({0, 0, 1});
    const auto hit = camera->screenPointToPlane({screen.x, screen.y, 0}, Plane(normal, origin));
    // The ray can miss, as when the canvas is seen edge on; the canvas's own origin stands in for
    // the hit.
    onTarget = hit ? *hit : origin;
  }
  return transform().transformPoint(toTarget().inverse().transformPoint(onTarget));
}

bool Canvas::drawsInWorld() const {
  return renderMode == CanvasRenderMode::WorldSpace ||
         (renderMode == CanvasRenderMode::ScreenSpaceCamera && worldCamera_);
}

float Canvas::scaleFactor() const {
  if (renderMode == CanvasRenderMode::WorldSpace) return 1;
  // A reference side of zero or less has no usable logarithm of its ratio, so the default side
  // replaces it.
  const float rw = referenceResolution.x > 0 ? referenceResolution.x : 1080;
  const float rh = referenceResolution.y > 0 ? referenceResolution.y : 1920;
  const float m = matchWidthOrHeight < 0 ? 0 : matchWidthOrHeight > 1 ? 1 : matchWidthOrHeight;
  const float lw = std::log2(static_cast<float>(Screen::width()) / rw);
  const float lh = std::log2(static_cast<float>(Screen::height()) / rh);
  // Blending logarithms makes halving and doubling cancel out. A 540 × 1920 view against 1080 ×
  // 1920 gives lw = -1 and lh = 0; at a match of 0.5 the scale is 2^-0.5, about 0.71.
  return std::exp2(lw + (lh - lw) * m);
}

Rect Canvas::rootRect() const {
  return rootRect(renderMode == CanvasRenderMode::WorldSpace
                      ? sceneObject().getComponent<RectTransform>()
                      : nullptr);
}

Rect Canvas::rootRect(const RectTransform* rt) const {
  if (renderMode == CanvasRenderMode::WorldSpace) {
    const Vec2 size = rt ? rt->sizeDelta : Vec2{100, 100};
    const Vec2 pivot = rt ? rt->pivot : Vec2{0.5f, 0.5f};
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
  }
  // The view less its safe-area insets: nothing laid out on a screen canvas goes under a notch.
  const float s = scaleFactor();
  const Screen::Insets in = Screen::safeArea();
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  // The origin stays at the view's centre, not the safe area's. With a scale of 1, a 1080 × 1920
  // view and a top inset of 100, y runs from -960 to 860.
  return {(-w / 2 + static_cast<float>(in.left)) / s, (-h / 2 + static_cast<float>(in.bottom)) / s,
          (w - static_cast<float>(in.left + in.right)) / s,
          (h - static_cast<float>(in.top + in.bottom)) / s};
}

render::Mat4 Canvas::toTarget() const {
  using render::Mat4;
  if (renderMode == CanvasRenderMode::WorldSpace) {
    const Transform& t = transform();
    return Mat4::trs(t.position(), t.rotation(), t.lossyScale());
  }
  const float s = scaleFactor();
  // The right-hand factor applies first: units are scaled to pixels, then the origin moves to the
  // view's centre.
  const Mat4 toPixels = Mat4::translation({static_cast<float>(Screen::width()) / 2,
                                           static_cast<float>(Screen::height()) / 2, 0}) *
                        Mat4::scaling({s, s, 1});
  const Camera* camera = worldCamera_.get();
  if (renderMode != CanvasRenderMode::ScreenSpaceCamera || !camera) return toPixels;
  // Pixels onto the plane at `planeDistance`: an affine map, fixed by three points.
  const Vec3 o = camera->screenToWorldPoint({0, 0, planeDistance});
  // The world step for one pixel to the right; it is the same all over the plane because the depth
  // is constant.
  const Vec3 x = camera->screenToWorldPoint({1, 0, planeDistance}) - o;
  const Vec3 y = camera->screenToWorldPoint({0, 1, planeDistance}) - o;
  const Vec3 z = camera->transform().forward();
  Mat4 pixelsToWorld;
  // Stored column by column: the images of the x, y and z axes, then the origin.
  pixelsToWorld.m = {x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, o.x, o.y, o.z, 1};
  return pixelsToWorld * toPixels;
}

}  // namespace engine::widgets
