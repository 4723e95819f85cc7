/*
 * Slides a marker along its parent by giving both horizontal anchors the same fraction. The
 * fraction is not clamped, so 1.2 lands past the right edge.
 */
#include "game/displays/position_bar.hpp"

#include "game/displays/detail/display_report.hpp"

namespace common::variables {

void PositionBar::onCreate() {
  if (!_marker) detail::reportUnset(*this, "_marker", "the marker does not move");
}

void PositionBar::SetMarkerPosition(float position) {
  engine::widgets::RectTransform* marker = _marker.get();
  if (!marker) return;
  marker->anchorMin.x = position;
  marker->anchorMax.x = position;
}

}  // namespace common::variables
