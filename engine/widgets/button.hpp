/// A pressable button: a release over it, after a press on it, is a click.
#pragma once

#include "engine/core/authored_event.hpp"
#include "engine/widgets/selectable.hpp"

namespace engine::widgets {

class Button final : public Selectable {
 public:
  /// Raised on every click (content wires its persistent calls: {"onClick": [{"target": ...}]}).
  AuthoredEvent<> onClick;

  /// Raised after any button's click, for what answers every one alike (the click sound).
  static Event<Button&>& anyClick();

  /// Clicks the button from code, as the player would (nothing happens while not interactable).
  void click();

  void onRelease(const PointerEvent& e, bool inside) override;

  static void reflect(TypeInfo<Button>& t);
};

}  // namespace engine::widgets
