/*
 * Holds an edit of digits with an optional leading minus. Typing, backspace and cancel all go
 * through setText, which filters the whole candidate text and raises onValueChanged only when the
 * result differs. activate saves the text that cancel puts back; updateLayout carries text and
 * focus over to the label and placeholder.
 */
#include "engine/widgets/int_input_field.hpp"

#include <charconv>

#include "engine/core/application.hpp"
#include "engine/widgets/widget_system.hpp"

namespace engine::widgets {

std::string IntInputField::filter(std::string_view text) const {
  std::string out;
  for (char c : text) {
    if (characterLimit > 0 && out.size() >= static_cast<std::size_t>(characterLimit)) break;
    // A minus passes only while nothing has been kept yet: "a-5-2" gives "-52". Dropped characters
    // do not use up the limit.
    if ((c >= '0' && c <= '9') || (c == '-' && out.empty())) out += c;
  }
  return out;
}

void IntInputField::setText(std::string_view text) {
  std::string next = filter(text);
  if (next == text_) return;
  text_ = std::move(next);
  onValueChanged.invoke(text_);
}

std::optional<int> IntInputField::intValue() const {
  int v = 0;
  auto [ptr, ec] = std::from_chars(text_.data(), text_.data() + text_.size(), v);
  if (ec != std::errc() || ptr != text_.data() + text_.size()) return std::nullopt;
  return v;
}

void IntInputField::activate() {
  if (focused_ || !isInteractable()) return;
  focused_ = true;
  before_ = text_;
  app().subsystem<WidgetSystem>().setFocus(this);
}

void IntInputField::deactivate() {
  if (!focused_) return;
  // Cleared before the calls below, so that a call back into deactivate returns at once and the
  // edit ends only once.
  focused_ = false;
  if (auto* system = app().findSubsystem<WidgetSystem>(); system && system->focusedField() == this)
    system->setFocus(nullptr);
  onEndEdit.invoke(text_);
}

void IntInputField::typeText(std::string_view utf8) {
  if (focused_) setText(text_ + std::string(utf8));
}

void IntInputField::backspace() {
  if (focused_ && !text_.empty()) setText(std::string_view(text_).substr(0, text_.size() - 1));
}

void IntInputField::cancel() {
  if (!focused_) return;
  // Restored before the edit ends, so that onEndEdit carries the old text.
  setText(before_);
  deactivate();
}

void IntInputField::onRelease(const PointerEvent& e, bool inside) {
  const bool wasPressed = isPressed();
  Selectable::onRelease(e, inside);
  if (wasPressed && inside) activate();
}

void IntInputField::onDisable() {
  Selectable::onDisable();
  deactivate();
}

void IntInputField::updateLayout(const Rect& rect) {
  Selectable::updateLayout(rect);
  if (TextLabel* label = textComponent.get()) {
    std::string shown = text_;
    if (focused_) shown += '|';
    if (label->text() != shown) label->setText(std::move(shown));
  }
  if (Graphic* p = placeholder.get()) p->setEnabled(text_.empty() && !focused_);
}

}  // namespace engine::widgets
