/// A widget's rectangle: anchors in its parent's rectangle, a pivot, a size and a position.
#pragma once

#include <optional>

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/component.hpp"
#include "engine/core/vector.hpp"

namespace engine::widgets {

/// An axis-aligned rectangle in a widget's local space (canvas units).
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;  ///< (x, y) is the bottom-left corner
  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + width, y + height}; }
  Vec2 center() const { return {x + width / 2, y + height / 2}; }
  Vec2 size() const { return {width, height}; }
  bool contains(Vec2 p) const {
    return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
  }
  bool operator==(const Rect&) const = default;
};

/// Sits beside the object's `Transform` on every widget under a `Canvas`. The rectangle follows
/// the parent's: the anchors are fractions of the parent's rectangle (equal anchors pin a point,
/// different ones stretch), `sizeDelta` is the size beyond the anchors' span, and
/// `anchoredPosition` places the pivot relative to the anchors' reference point. The layout
/// writes the resulting pivot position into the transform's local x and y; moving the transform
/// (a tween of its local position) moves `anchoredPosition` with it. Units are canvas units
/// (pixels of the 1080 × 1920 reference screen for screen canvases).
class RectTransform final : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 sizeDelta{100, 100};

  Vec2 anchoredPosition() const { return anchoredPosition_; }
  /// Moves the pivot; it wins over the transform's position at the next layout.
  void setAnchoredPosition(Vec2 p);
  /// Width and height for a rectangle whose anchors do not stretch (sets `sizeDelta`).
  void setSize(Vec2 size) { sizeDelta = size; }

  /// The rectangle in its own local space (the pivot at the origin), in the parent's current
  /// rectangle (computed up to the canvas).
  Rect rect() const;
  /// The rectangle in local space, given the parent's rectangle in the parent's local space.
  Rect rectIn(const Rect& parent) const;
  /// Where the pivot sits in the parent's local space, given the parent's rectangle.
  Vec2 pivotPositionIn(const Rect& parent) const;

  /// The parent's rectangle (or the canvas's, or an empty one outside any canvas).
  Rect parentRect() const;

  /// Brings `anchoredPosition` and the transform's local position in line (the layout calls it
  /// top down, with the parent's rectangle).
  void syncPosition(const Rect& parent);

  static void reflect(TypeInfo<RectTransform>& t);

 private:
  Vec2 anchoredPosition_;
  std::optional<Vec2> written_;  // the local x, y the layout wrote last
  bool anchoredChanged_ = true;  // set by setAnchoredPosition: it wins over the transform
};

}  // namespace engine::widgets
