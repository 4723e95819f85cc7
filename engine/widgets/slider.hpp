/// A value between a minimum and a maximum, shown by a fill and a handle and set by dragging.
#pragma once

#include <cstdint>

#include "engine/core/authored_event.hpp"
#include "engine/widgets/selectable.hpp"

namespace engine::widgets {

enum class SliderDirection : std::uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

/// The fill's anchors span from the start to the value along the direction, and the handle's
/// sit at the value; a press or drag sets the value from the pointer's place along the
/// slider's own rectangle.
class Slider final : public Selectable {
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  SliderDirection direction = SliderDirection::LeftToRight;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  /// Raised with the new value on every change (not by `setValueWithoutNotify`).
  AuthoredEvent<float> onValueChanged;

  float value() const { return clamped(value_); }
  /// Clamps to the range (and rounds, with `wholeNumbers`); raises when the value changes.
  void setValue(float value);
  void setValueWithoutNotify(float value) { value_ = clamped(value); }
  /// 0 at `minValue`, 1 at `maxValue` (0 for an empty range).
  float normalizedValue() const;
  void setNormalizedValue(float t);

  bool takesDrags() const override { return true; }
  void onPress(const PointerEvent& e) override;
  void onDrag(const PointerEvent& e) override;
  void updateLayout(const Rect& rect) override;

  static void reflect(TypeInfo<Slider>& t);

 private:
  float clamped(float v) const;
  void setFromPointer(const PointerEvent& e);
  float value_ = 0;
};

}  // namespace engine::widgets

ENGINE_ENUM_NAMES(engine::widgets::SliderDirection,
                  {"LeftToRight", engine::widgets::SliderDirection::LeftToRight},
                  {"RightToLeft", engine::widgets::SliderDirection::RightToLeft},
                  {"BottomToTop", engine::widgets::SliderDirection::BottomToTop},
                  {"TopToBottom", engine::widgets::SliderDirection::TopToBottom});
