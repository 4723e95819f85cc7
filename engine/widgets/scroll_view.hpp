/// A window onto a taller list of widgets that the player drags up and down.
#pragma once

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/event.hpp"
#include "engine/core/ref.hpp"
#include "engine/widgets/widget.hpp"

namespace engine::widgets {

/// `content` is pinned to the top edge of `viewport` (this object when none is set), stretched
/// across it, and moved by the scroll position; what lies outside the viewport is clipped. With
/// `layoutChildren` the content's active children are stacked top to bottom at their own
/// heights with `spacing` and the padding between them, and the content grows to hold them.
/// The normalized position runs from 0 (bottom, left) to 1 (top, right).
class ScrollView final : public Widget {
 public:
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;
  bool horizontal = false;
  bool vertical = true;
  bool layoutChildren = true;
  float spacing = 10;
  float paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;
  /// Raised with the new position whenever it changes.
  Event<Vec2> valueChanged;

  Vec2 normalizedPosition() const { return position_; }
  /// Clamped to 0..1 on both axes.
  void setNormalizedPosition(Vec2 p);
  float verticalNormalizedPosition() const { return position_.y; }
  void setVerticalNormalizedPosition(float y) { setNormalizedPosition({position_.x, y}); }
  /// How far the content reaches beyond the viewport (canvas units; 0 when it fits).
  Vec2 scrollableSize() const { return scrollable_; }
  /// The object whose subtree the viewport clips.
  RectTransform* viewportOrSelf() const;

  bool handlesPointer() const override { return true; }
  bool takesDrags() const override { return true; }
  void onPress(const PointerEvent& e) override { lastLocal_ = e.local; }
  void onDrag(const PointerEvent& e) override;
  void updateLayout(const Rect& rect) override;

  static void reflect(TypeInfo<ScrollView>& t);

 private:
  Vec2 position_{0, 1};
  Vec2 scrollable_;
  Vec2 lastLocal_;
};

}  // namespace engine::widgets
