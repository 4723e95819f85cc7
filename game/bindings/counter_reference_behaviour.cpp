#include "game/bindings/counter_reference_behaviour.hpp"

#include <cstdlib>

#include "engine/tween/tween_manager.hpp"
#include "engine/widgets/number_format.hpp"
#include "game/displays/detail/display_report.hpp"

namespace common::variables {

void CounterReferenceBehaviour::onCreate() {
  if (!_text) detail::reportUnset(*this, "_text", "the count is not shown");
}

void CounterReferenceBehaviour::onDestroy() {
  roll_.kill();
}

void CounterReferenceBehaviour::OnValueChanged(const std::int32_t& oldValue,
                                               const std::int32_t& newValue) {
  if (newValue < _minValue) {
    // The write comes back as a change of its own, and that one rolls.
    SetValue(_minValue);
    return;
  }
  roll_.kill();
  // In 64 bits: the difference of two 32-bit values may not fit in 32.
  const auto difference = static_cast<float>(
      std::llabs(static_cast<long long>(newValue) - static_cast<long long>(oldValue)));
  const float duration = _animationTimeByDifference.evaluate(difference);
  roll_ = engine::tween::TweenManager::of(app())
              .toInt([this] { return static_cast<int>(_currentValue); },
                     [this](int count) { show(count); }, newValue, duration)
              .setTarget(this);
}

void CounterReferenceBehaviour::show(std::int32_t count) {
  _currentValue = count;
  if (engine::widgets::TextLabel* label = _text.get())
    label->setText(engine::widgets::formatNumber(static_cast<double>(count), _format));
}

}  // namespace common::variables
