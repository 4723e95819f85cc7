/*
 * Works out a widget's rectangle from its parent's and keeps anchoredPosition and the transform's
 * local position in line. rect and parentRect climb the hierarchy afresh on each call, up to a
 * root canvas, with nothing cached. syncPosition writes the transform and remembers what it wrote,
 * which is how the next call notices a move made from elsewhere.
 */
#include "engine/widgets/rect_transform.hpp"

#include "engine/core/transform.hpp"
#include "engine/widgets/canvas.hpp"

namespace engine::widgets {

void RectTransform::setAnchoredPosition(Vec2 p) {
  anchoredPosition_ = p;
  anchoredChanged_ = true;
}

Rect RectTransform::rectIn(const Rect& parent) const {
  // Anchors 0 and 1 in a parent 200 wide span 200; a sizeDelta of -20 leaves 180, and a pivot of
  // 0.5 puts x at -90.
  const Vec2 span{parent.width * (anchorMax.x - anchorMin.x),
                  parent.height * (anchorMax.y - anchorMin.y)};
  const Vec2 size = span + sizeDelta;
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Vec2 RectTransform::pivotPositionIn(const Rect& parent) const {
  const Vec2 lo{parent.x + parent.width * anchorMin.x, parent.y + parent.height * anchorMin.y};
  const Vec2 hi{parent.x + parent.width * anchorMax.x, parent.y + parent.height * anchorMax.y};
  return {lo.x + (hi.x - lo.x) * pivot.x + anchoredPosition_.x,
          lo.y + (hi.y - lo.y) * pivot.y + anchoredPosition_.y};
}

Rect RectTransform::parentRect() const {
  // A canvas root takes its rectangle from the screen (or its own size, in the world).
  if (const Canvas* c = sceneObject().getComponent<Canvas>(); c && c->isRootCanvas())
    return c->rootRect();
  for (Transform* p = transform().parent(); p; p = p->parent()) {
    const SceneObject& o = p->sceneObject();
    if (const auto* c = o.getComponent<Canvas>(); c && c->isRootCanvas()) return c->rootRect();
    if (const auto* rt = o.getComponent<RectTransform>()) return rt->rect();
    // An object without a rectangle passes its parent's through.
  }
  return {};
}

Rect RectTransform::rect() const {
  if (const Canvas* c = sceneObject().getComponent<Canvas>(); c && c->isRootCanvas())
    return c->rootRect();
  return rectIn(parentRect());
}

void RectTransform::syncPosition(const Rect& parent) {
  Transform& t = transform();
  const Vec3 local = t.localPosition();
  const Vec2 lo{parent.x + parent.width * anchorMin.x, parent.y + parent.height * anchorMin.y};
  const Vec2 hi{parent.x + parent.width * anchorMax.x, parent.y + parent.height * anchorMax.y};
  const Vec2 reference{lo.x + (hi.x - lo.x) * pivot.x, lo.y + (hi.y - lo.y) * pivot.y};
  // With the reference at 10 and 30 written last, a transform found at 45 gives an anchored
  // position of 35. Before the first write, or after setAnchoredPosition, the stored value wins.
  // If only the parent changed, the offset stays and the widget follows its anchors.
  if (!anchoredChanged_ && written_ && !(local.xy() == *written_))
    anchoredPosition_ = local.xy() - reference;  // moved through the transform
  anchoredChanged_ = false;
  const Vec2 p = reference + anchoredPosition_;
  t.setLocalPosition({p.x, p.y, local.z});
  written_ = p;
}

}  // namespace engine::widgets
