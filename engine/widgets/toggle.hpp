/// An on/off switch: a click flips it.
#pragma once

#include "engine/core/authored_event.hpp"
#include "engine/widgets/selectable.hpp"

namespace engine::widgets {

/// `graphic` (the check mark) is shown exactly while the toggle is on.
class Toggle final : public Selectable {
 public:
  Ref<Graphic> graphic;
  /// Raised with the new state on every change (not by `setIsOnWithoutNotify`).
  AuthoredEvent<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  void setIsOn(bool on);
  void setIsOnWithoutNotify(bool on) { isOn_ = on; }

  void onRelease(const PointerEvent& e, bool inside) override;
  void updateLayout(const Rect& rect) override;

  static void reflect(TypeInfo<Toggle>& t);

 private:
  bool isOn_ = true;
};

}  // namespace engine::widgets
