#include "game/displays/fill_bar.hpp"

#include "engine/tween/shortcuts.hpp"
#include "game/displays/detail/display_report.hpp"

namespace common::variables {

void FillBar::onCreate() {
  if (!_fillImage) detail::reportUnset(*this, "_fillImage", "the bar does not fill");
}

void FillBar::onStart() {
  // Leaves alone an ease asked for before this frame: it starts from here at its first step.
  if (engine::widgets::Image* image = _fillImage.get()) image->setFillAmount(0);
}

void FillBar::onDestroy() {
  fill_.kill();
}

void FillBar::SetFill(float fillAmount) {
  fill_.kill();
  if (engine::widgets::Image* image = _fillImage.get())
    fill_ = engine::tween::fillAmount(*image, fillAmount, kFillDuration);
}

void FillBar::SetFillImmediate(float fillAmount) {
  // A running ease would carry on over the new amount.
  fill_.kill();
  if (engine::widgets::Image* image = _fillImage.get()) image->setFillAmount(fillAmount);
}

}  // namespace common::variables
