/// A marker placed along a bar by a fraction of the bar's width.
#pragma once

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/widgets/rect_transform.hpp"

namespace common::variables {

/// `SetMarkerPosition(p)` pins both horizontal anchors of `_marker` at p (0 left edge, 1 right
/// edge of its parent) and leaves the vertical ones alone.
class PositionBar : public engine::Component {
 public:
  void onCreate() override;
  void SetMarkerPosition(float position);

  void setMarker(engine::widgets::RectTransform* marker) { _marker = marker; }

  static void reflect(engine::TypeInfo<PositionBar>& t);

 protected:
  engine::Ref<engine::widgets::RectTransform> _marker;
};

}  // namespace common::variables
