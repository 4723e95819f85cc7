/*
 * Finds the pixel at which to press a widget and checks who would receive the press. centrePixel
 * carries the widget's middle up to its root canvas and on to the screen; pressReaches goes the
 * other way, from a pixel to the topmost graphic and, through handlerOf, to the widget that takes
 * the pointer.
 */
#include "game/bot/widget_press.hpp"

#include <vector>

#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/matrix.hpp"
#include "engine/widgets/button.hpp"
#include "engine/widgets/canvas.hpp"
#include "engine/widgets/rect_transform.hpp"
#include "engine/widgets/widget_system.hpp"

namespace project::bot {

using engine::Vec2;

namespace {
// Null means that the canvas matrix already yields pixels and no projection is needed, which also
// covers a camera-space canvas without a camera.
const engine::Camera* cameraOf(const engine::widgets::Canvas& canvas) {
  using engine::widgets::CanvasRenderMode;
  if (canvas.renderMode == CanvasRenderMode::ScreenSpaceCamera) return canvas.worldCamera();
  if (canvas.renderMode == CanvasRenderMode::WorldSpace)
    return canvas.worldCamera() ? canvas.worldCamera() : engine::Camera::main();
  return nullptr;
}

}  // namespace

std::optional<Vec2> centrePixel(const engine::widgets::Widget& widget) {
  const auto* rt = widget.rectTransform();
  if (!rt) return std::nullopt;
  std::vector<const engine::Transform*> chain;
  const engine::widgets::Canvas* canvas = nullptr;
  for (const engine::Transform* t = &widget.transform(); t; t = t->parent()) {
    const auto* c = t->sceneObject().getComponent<engine::widgets::Canvas>();
    if (c && c->isRootCanvas()) {
      canvas = c;
      break;
    }
    // A nested canvas counts as an ordinary link. The root's own transform stays out of the chain,
    // since toTarget stands in for it.
    chain.push_back(t);
  }
  if (!canvas) return std::nullopt;
  engine::render::Mat4 m = canvas->toTarget();
  // The chain was gathered from the widget upwards, so it is walked backwards: for a button in a
  // panel the product is canvas * panel * button.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    m = m * engine::render::Mat4::trs((*it)->localPosition(), (*it)->localRotation(),
                                      (*it)->localScale());
  const Vec2 c = rt->rect().center();
  const engine::Vec3 p = m.transformPoint({c.x, c.y, 0});
  if (const engine::Camera* camera = cameraOf(*canvas)) return camera->worldToScreenPoint(p).xy();
  return p.xy();
}

// Climbs from the graphic, so the nearest enabled handler wins: a press on a button's label ends
// at the button. The root canvas is still searched before the climb stops.
engine::widgets::Widget* handlerOf(engine::widgets::Graphic& graphic) {
  for (const engine::Transform* t = &graphic.transform(); t; t = t->parent()) {
    for (const auto& c : t->sceneObject().components()) {
      auto* w = dynamic_cast<engine::widgets::Widget*>(c.get());
      if (w && w->isActiveAndEnabled() && w->handlesPointer()) return w;
    }
    const auto* canvas = t->sceneObject().getComponent<engine::widgets::Canvas>();
    if (canvas && canvas->isRootCanvas()) break;
  }
  return nullptr;
}
bool pressReaches(engine::widgets::WidgetSystem& widgets, const engine::widgets::Button& button,
                  Vec2 pixel) {
  engine::widgets::Graphic* hit = widgets.hitTest(pixel);
  return hit && handlerOf(*hit) == &button;
}

}  // namespace project::bot
