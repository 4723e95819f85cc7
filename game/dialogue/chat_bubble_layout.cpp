/*
 * Sizes a chat bubble around its picture and text, then gives its row the matching height. Each
 * late tick runs fit again, which stacks the visible parts downwards with y as the running depth
 * and width as the widest part so far.
 */
#include "game/dialogue/chat_bubble_layout.hpp"

#include <algorithm>

#include "engine/core/scene_object.hpp"
#include "engine/render/sprite.hpp"
#include "engine/widgets/image.hpp"
#include "engine/widgets/text_label.hpp"

namespace project::dialogue {
namespace {
using engine::widgets::RectTransform;

// Anchor and pivot share the parent's top left corner, so going down takes a negative y; callers
// pass -y.
void placeTopLeft(RectTransform& rt, engine::Vec2 at, engine::Vec2 size) {
  rt.anchorMin = rt.anchorMax = {0, 1};
  rt.pivot = {0, 1};
  rt.setAnchoredPosition(at);
  rt.setSize(size);
}
}  // namespace

void ChatBubbleLayout::onLateTick() {
  // Before the scroll view stacks the rows at this frame's draw.
  if (RectTransform* row = rectTransform()) fit(row->rect().width);
}

void ChatBubbleLayout::fit(float rowWidth) {
  RectTransform* row = rectTransform();
  RectTransform* box = bubble.get();
  if (!row || !box) return;
  // A row of 400 with a fraction of 0.75 and a side padding of 10 leaves 280; the floor of 1 keeps
  // the width positive in a row not yet laid out.
  const float maxInner = std::max(1.f, rowWidth * maxWidthFraction - 2 * padding.x);
  float width = 0, y = padding.y;
  bool above = false;
  engine::widgets::Image* picture = image.get();
  if (picture && picture->sceneObject().activeSelf() && picture->sprite) {
    const engine::render::Sprite& s = *picture->sprite;
    const float aspect =
        s.height() > 0 ? static_cast<float>(s.width()) / static_cast<float>(s.height()) : 1;
    float h = imageHeight, w = h * aspect;
    // Keeps the proportions: at a limit of 280, a 2:1 picture of height 160 would be 320 wide and
    // becomes 280 by 140.
    if (w > maxInner) {
      w = maxInner;
      h = w / aspect;
    }
    if (RectTransform* rt = picture->rectTransform()) placeTopLeft(*rt, {padding.x, -y}, {w, h});
    y += h;
    width = w;
    above = true;
  }
  engine::widgets::TextLabel* label = text.get();
  if (label && label->sceneObject().activeSelf()) {
    // A little slack so that rounding never wraps the longest line of a text that fits.
    const float natural = label->preferredWidth() + 2;
    float w = std::min(natural, maxInner);
    const float h = label->preferredHeight(w);
    if (natural > maxInner) {
      // Wrapped lines end short of the limit: hug the longest of them instead.
      float right = 0;
      // If the rightmost glyph ends at 251 under a limit of 280, the label narrows to 253. The
      // height measured at the wider size is kept.
      for (const auto& glyph : label->layoutIn({0, 0, w, h}))
        right = std::max(right, glyph.box.x + glyph.box.width);
      if (right > 0) w = std::min(w, right + 2);
    }
    if (above) y += gap;
    if (RectTransform* rt = label->rectTransform()) placeTopLeft(*rt, {padding.x, -y}, {w, h});
    y += h;
    width = std::max(width, w);
  }
  box->setSize({width + 2 * padding.x, y + padding.y});
  const RectTransform* dots = typing.get();
  const bool showsBubble = box->sceneObject().activeSelf() || !dots;
  // dots is read only when non-null, because a missing one makes showsBubble true.
  row->sizeDelta.y = showsBubble ? box->sizeDelta.y : dots->sizeDelta.y;
}

}  // namespace project::dialogue
