/// A text field that takes whole numbers, edited with the keyboard on the desktop.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/authored_event.hpp"
#include "engine/widgets/selectable.hpp"
#include "engine/widgets/text_label.hpp"

namespace engine::widgets {

/// A click focuses it; typed digits (and a leading '-') go in, anything else is dropped. Enter,
/// a press elsewhere or `deactivate` end the edit and raise `onEndEdit` with the text; Escape
/// puts back the text from before the edit first. `textComponent` shows the text (with a caret
/// while focused) and `placeholder` shows while it is empty and not focused.
class IntInputField final : public Selectable {
 public:
  Ref<TextLabel> textComponent;
  Ref<Graphic> placeholder;
  int characterLimit = 0;  ///< most characters, 0 for no limit
  AuthoredEvent<std::string> onValueChanged;
  AuthoredEvent<std::string> onEndEdit;

  const std::string& text() const { return text_; }
  /// Keeps what an integer field may hold of `text`; raises `onValueChanged` when it changed.
  void setText(std::string_view text);
  void setTextWithoutNotify(std::string_view text) { text_ = filter(text); }
  /// The text as a 32-bit integer; nothing when empty, "-" alone, or out of range.
  std::optional<int> intValue() const;

  bool isFocused() const { return focused_; }
  /// Focuses the field (the widget system sends it the keyboard).
  void activate();
  /// Ends the edit: raises `onEndEdit` when it was focused.
  void deactivate();
  /// Keyboard editing while focused.
  void typeText(std::string_view utf8);
  void backspace();
  void cancel();

  void onRelease(const PointerEvent& e, bool inside) override;
  void updateLayout(const Rect& rect) override;
  void onDisable() override;

  static void reflect(TypeInfo<IntInputField>& t);

 private:
  std::string filter(std::string_view text) const;
  std::string text_;
  std::string before_;
  bool focused_ = false;
};

}  // namespace engine::widgets
