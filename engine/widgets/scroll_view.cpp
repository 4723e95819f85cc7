/*
 * Turns pointer drags into a normalized scroll position and places the content from it.
 * updateLayout measures how far the content overhangs the view and keeps that in scrollable_;
 * onDrag divides movement by it, so a drag relies on the last layout. Dragging changes only
 * position_, and the content itself shifts at the next updateLayout.
 */
#include "engine/widgets/scroll_view.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.hpp"

namespace engine::widgets {

RectTransform* ScrollView::viewportOrSelf() const {
  if (RectTransform* v = viewport.get()) return v;
  return rectTransform();
}

void ScrollView::setNormalizedPosition(Vec2 p) {
  // NaN is replaced first because std::clamp would pass it through.
  const Vec2 clamped{std::isnan(p.x) ? 0 : std::clamp(p.x, 0.f, 1.f),
                     std::isnan(p.y) ? 0 : std::clamp(p.y, 0.f, 1.f)};
  if (clamped == position_) return;
  position_ = clamped;
  valueChanged.invoke(position_);
}

void ScrollView::onDrag(const PointerEvent& e) {
  // The content moves with the finger: dragging it up by the scrollable height moves the
  // position from the top (1) to the bottom (0).
  const Vec2 moved = e.local - lastLocal_;
  lastLocal_ = e.local;
  Vec2 p = position_;
  // With 200 units to scroll, dragging up by 50 takes y from 1 to 0.75, and the next layout
  // offsets the content by (1 - 0.75) * 200 = 50. An axis without overhang is skipped, which also
  // avoids dividing by zero.
  if (vertical && scrollable_.y > 0) p.y -= moved.y / scrollable_.y;
  if (horizontal && scrollable_.x > 0) p.x -= moved.x / scrollable_.x;
  setNormalizedPosition(p);
}

void ScrollView::updateLayout(const Rect& rect) {
  RectTransform* c = content.get();
  if (!c) return;
  // The viewport's rectangle, in the space its children lay out in.
  const RectTransform* vp = viewportOrSelf();
  const Rect view = vp && vp != rectTransform() ? vp->rectIn(rect) : rect;

  float height = c->sizeDelta.y;
  if (layoutChildren) {
    float y = paddingTop;
    bool first = true;
    for (Transform* child : c->transform().children()) {
      SceneObject& o = child->sceneObject();
      if (!o.activeSelf()) continue;
      RectTransform* rt = o.getComponent<RectTransform>();
      if (!rt) continue;
      if (!first) y += spacing;
      first = false;
      const float h = rt->sizeDelta.y;
      rt->anchorMin = {0, 1};
      rt->anchorMax = {1, 1};
      rt->sizeDelta.x = -(paddingLeft + paddingRight);
      // The offset places the pivot, not the edge: y = 20, h = 40 and pivot.y = 0.5 give -40,
      // which leaves the child's top at -20.
      rt->setAnchoredPosition(
          {paddingLeft - rt->pivot.x * (paddingLeft + paddingRight), -y - (1 - rt->pivot.y) * h});
      y += h;
    }
    height = y + paddingBottom;
  }
  const float width = horizontal ? std::max(c->sizeDelta.x, 0.f) : 0;
  scrollable_ = {horizontal ? std::max(0.f, width - view.width) : 0,
                 std::max(0.f, height - view.height)};
  c->anchorMin = {0, 1};
  c->anchorMax = {horizontal ? 0.f : 1.f, 1};
  c->pivot = {0, 1};
  c->sizeDelta = {horizontal ? width : 0, height};
  c->setAnchoredPosition({-position_.x * scrollable_.x, (1 - position_.y) * scrollable_.y});
}

}  // namespace engine::widgets
