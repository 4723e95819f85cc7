/*
 * Maps between a pointer place, a 0..1 fraction and a value in the slider's range. A press or drag
 * becomes a fraction in setFromPointer, then passes through setNormalizedValue to setValue, which
 * stores it and notifies. updateLayout goes the other way, from the value to the anchors of the
 * fill and handle.
 */
#include "engine/widgets/slider.hpp"

#include <algorithm>
#include <cmath>

namespace engine::widgets {

float Slider::clamped(float v) const {
  // Sorting the limits lets minValue exceed maxValue; std::clamp requires them in order.
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  if (std::isnan(v)) v = lo;
  v = std::clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

void Slider::setValue(float v) {
  const float old = value();
  value_ = clamped(v);
  // The new value is stored before listeners run, so they read it from value().
  if (value_ != old) onValueChanged.invoke(value_);
}

float Slider::normalizedValue() const {
  const float range = maxValue - minValue;
  if (!(std::abs(range) > 0)) return 0;
  // The signed range keeps reversed limits working: from 10 to 0, a value of 7.5 gives -2.5 / -10
  // = 0.25.
  return std::clamp((value() - minValue) / range, 0.f, 1.f);
}

void Slider::setNormalizedValue(float t) {
  setValue(minValue + (maxValue - minValue) * t);
}

void Slider::setFromPointer(const PointerEvent& e) {
  if (!isInteractable()) return;
  const Rect& r = e.rect;
  float t = 0;
  switch (direction) {
    case SliderDirection::LeftToRight:
      // With r.x = -100 and a width of 200, local.x = 50 gives 0.75, or 0.25 for RightToLeft. A
      // rectangle without extent gives 0 instead of dividing by zero.
      t = r.width > 0 ? (e.local.x - r.x) / r.width : 0;
      break;
    case SliderDirection::RightToLeft:
      t = r.width > 0 ? 1 - (e.local.x - r.x) / r.width : 0;
      break;
    case SliderDirection::BottomToTop:
      t = r.height > 0 ? (e.local.y - r.y) / r.height : 0;
      break;
    case SliderDirection::TopToBottom:
      t = r.height > 0 ? 1 - (e.local.y - r.y) / r.height : 0;
      break;
  }
  setNormalizedValue(std::clamp(t, 0.f, 1.f));
}

void Slider::onPress(const PointerEvent& e) {
  Selectable::onPress(e);
  setFromPointer(e);
}

void Slider::onDrag(const PointerEvent& e) {
  setFromPointer(e);
}

void Slider::updateLayout(const Rect& rect) {
  Selectable::updateLayout(rect);
  const float n = normalizedValue();
  const bool horizontal =
      direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
  const bool reversed =
      direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  if (RectTransform* fill = fillRect.get()) {
    float& lo = horizontal ? fill->anchorMin.x : fill->anchorMin.y;
    float& hi = horizontal ? fill->anchorMax.x : fill->anchorMax.y;
    // At n = 0.25 a reversed fill spans 0.75 to 1 and its handle sits at 0.75.
    lo = reversed ? 1 - n : 0;
    hi = reversed ? 1 : n;
  }
  if (RectTransform* handle = handleRect.get()) {
    const float at = reversed ? 1 - n : n;
    (horizontal ? handle->anchorMin.x : handle->anchorMin.y) = at;
    (horizontal ? handle->anchorMax.x : handle->anchorMax.y) = at;
  }
}

}  // namespace engine::widgets
