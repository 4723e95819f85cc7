/// A count that rolls towards its reference's new value instead of jumping to it.
#pragma once

#include <cstdint>
#include <string>

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/curve.hpp"
#include "engine/core/ref.hpp"
#include "engine/tween/tween.hpp"
#include "engine/widgets/text_label.hpp"
#include "game/bindings/reference_behaviour.hpp"
#include "game/variables/int_reference.hpp"

namespace common::variables {

/// On each change (old, new) the shown count rolls from where it stands to new, on game time
/// with the tween library's default ease, over `_animationTimeByDifference` evaluated at
/// |new - old| seconds; a change mid-roll replaces the roll. The label shows each stepped count
/// formatted with `_format` ("N0": thousands separators, no decimals). A value below `_minValue`
/// is written back to `_minValue` instead of being shown. The first enable rolls up from 0.
class CounterReferenceBehaviour
    : public ReferenceBehaviour<std::int32_t, IntVariable, IntReference> {
 public:
  void onCreate() override;
  void onDestroy() override;
  void OnValueChanged(const std::int32_t& oldValue, const std::int32_t& newValue) override;

  /// The count shown now (the roll's last step).
  std::int32_t currentValue() const { return _currentValue; }
  /// The roll under way, if any (an inactive handle otherwise).
  engine::tween::Tween roll() const { return roll_; }

  void setup(engine::widgets::TextLabel* text, engine::Curve animationTimeByDifference,
             std::int32_t minValue = 0, std::string format = "N0") {
    _text = text;
    _animationTimeByDifference = std::move(animationTimeByDifference);
    _minValue = minValue;
    _format = std::move(format);
  }

  static void reflect(engine::TypeInfo<CounterReferenceBehaviour>& t);

 protected:
  engine::Ref<engine::widgets::TextLabel> _text;
  std::string _format = "N0";
  engine::Curve _animationTimeByDifference;
  std::int32_t _minValue = 0;
  std::int32_t _currentValue = 0;

 private:
  void show(std::int32_t count);

  engine::tween::Tween roll_;
};

}  // namespace common::variables
