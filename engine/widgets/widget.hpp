/// The base of the interface components under a canvas: layout, painting and pointer hooks.
#pragma once

#include "engine/core/component.hpp"
#include "engine/core/vector.hpp"
#include "engine/widgets/rect_transform.hpp"

namespace engine::widgets {

class WidgetPainter;

/// The primary pointer as a widget sees it. Positions are view pixels (origin at the bottom
/// left, as `engine::Screen`); `local` is the same point in the receiving widget's own space.
struct PointerEvent {
  Vec2 position;
  Vec2 pressPosition;  ///< where the press began
  Vec2 delta;          ///< moved since the last event
  Vec2 local;          ///< `position` in the widget's local space (canvas units, pivot at 0)
  Rect rect;           ///< the widget's rectangle in its local space
};

/// The `WidgetSystem` walks each canvas top down in hierarchy order every frame: for each
/// active object it calls `updateLayout` on its widgets, then `paint`, then goes on to the
/// children. Pointer presses go to the nearest widget up from the topmost graphic under the
/// pointer that `handlesPointer`.
class Widget : public Component {
 public:
  /// The object's rectangle component, or null.
  RectTransform* rectTransform() const { return sceneObject().getComponent<RectTransform>(); }

  /// Before this object's children are laid out, with this object's rectangle (a scroll view
  /// places its content here, a slider its fill).
  virtual void updateLayout(const Rect& /*rect*/) {}
  /// Adds this widget's triangles (graphics only).
  virtual void paint(WidgetPainter& /*painter*/) {}

  /// Whether presses stop here (interactable buttons, sliders, toggles, fields, scroll views).
  virtual bool handlesPointer() const { return false; }
  /// Whether it takes over a press that turns into a drag from a widget inside it.
  virtual bool takesDrags() const { return false; }
  virtual void onPress(const PointerEvent& /*e*/) {}
  virtual void onDrag(const PointerEvent& /*e*/) {}
  /// The press ended; `inside` when the pointer is still over this widget.
  virtual void onRelease(const PointerEvent& /*e*/, bool /*inside*/) {}
  /// The press was handed to a widget around this one (the drag became a scroll).
  virtual void onPressCancelled() {}
};

}  // namespace engine::widgets
