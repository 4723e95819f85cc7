/*
 * Changes a rectangle's pivot and shifts its local position to match, so an unscaled, unrotated
 * one stays put.
 */
#include "game/utility/rect_transform_extensions.hpp"

#include "engine/core/transform.hpp"

namespace common::variables {

void RectTransformExtensions::SetPivot(engine::widgets::RectTransform* rectTransform,
                                       engine::Vec2 pivot) {
  if (!rectTransform) return;
  const engine::Vec2 size = rectTransform->rect().size();
  // Old minus new: pivot x from 0 to 0.5 at width 100 moves x by +50.
  const engine::Vec2 delta = rectTransform->pivot - pivot;
  rectTransform->pivot = pivot;
  engine::Transform& transform = rectTransform->transform();
  const engine::Vec3 position = transform.localPosition();
  transform.setLocalPosition(
      {position.x - delta.x * size.x, position.y - delta.y * size.y, position.z});
}

}  // namespace common::variables
