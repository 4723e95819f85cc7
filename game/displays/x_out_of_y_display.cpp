/*
 * Keeps a label showing two integer variables as a fraction. onStart draws once and subscribes to
 * both variables, each change redraws through refresh, and onDestroy unsubscribes.
 */
#include "game/displays/x_out_of_y_display.hpp"

#include "engine/core/object.hpp"
#include "game/displays/detail/display_report.hpp"

namespace common::variables {

std::string XOutOfYDisplay::Format(std::int32_t x, std::int32_t y, std::int32_t sizePercent) {
  // The size tag stays open, so the slash and y both take the smaller size: 3 and 10 at 70 put
  // "/10" after the tag.
  return std::to_string(x) + "<size=" + std::to_string(sizePercent) + "%>/" + std::to_string(y);
}

void XOutOfYDisplay::onStart() {
  IntVariable* x = _x.get();
  IntVariable* y = _y.get();
  if (!_textfield) detail::reportUnset(*this, "_textfield", "the fraction is not shown");
  if (!x) detail::reportUnset(*this, "_x", "the fraction is not shown");
  if (!y) detail::reportUnset(*this, "_y", "the fraction is not shown");
  if (!x || !y) return;
  refresh();
  // One handler serves both events; it ignores the arguments and rereads both variables, since an
  // event carries only one side.
  auto handler = [this, self = handle()](std::int32_t, std::int32_t) {
    if (engine::Object::isAlive(self)) refresh();
  };
  tokenX_ = x->EventValueChanged.add(handler);
  tokenY_ = y->EventValueChanged.add(handler);
  subscribedX_ = x;
  subscribedY_ = y;
}

void XOutOfYDisplay::onDestroy() {
  // Uses the variables saved at subscription, because setup may have replaced _x and _y since.
  if (IntVariable* x = subscribedX_.get()) x->EventValueChanged.remove(tokenX_);
  if (IntVariable* y = subscribedY_.get()) y->EventValueChanged.remove(tokenY_);
  subscribedX_ = nullptr;
  subscribedY_ = nullptr;
}

void XOutOfYDisplay::refresh() {
  engine::widgets::TextLabel* label = _textfield.get();
  IntVariable* x = _x.get();
  IntVariable* y = _y.get();
  if (label && x && y) label->setText(Format(x->Value(), y->Value(), sizePercentOfLastPart));
}

}  // namespace common::variables
