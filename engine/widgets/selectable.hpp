/// The base of the widgets the player presses: buttons, sliders, toggles, input fields.
#pragma once

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/color.hpp"
#include "engine/core/ref.hpp"
#include "engine/widgets/graphic.hpp"
#include "engine/widgets/widget.hpp"

namespace engine::widgets {

/// The tints of the target graphic per state, multiplied over its own colour.
struct ColorBlock {
  Color normalColor = Color::white();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  static void reflect(TypeInfo<ColorBlock>& t);
};

/// A press on any graphic inside it (that no nearer widget takes) comes here. While not
/// interactable (its switch off, or a canvas group above says so) it still stops presses but
/// reacts to none.
class Selectable : public Widget {
 public:
  bool interactable = true;
  /// Tinted by the state; by default the first graphic on the same object.
  Ref<Graphic> targetGraphic;
  ColorBlock colors;

  /// Its own switch, enabled and active, and no canvas group above says otherwise.
  bool isInteractable() const { return interactable && isActiveAndEnabled() && groupsAllow_; }
  void setInteractable(bool on) { interactable = on; }
  bool isPressed() const { return pressed_; }

  bool handlesPointer() const override { return true; }
  void onPress(const PointerEvent& e) override;
  void onRelease(const PointerEvent& e, bool inside) override;
  void onPressCancelled() override { pressed_ = false; }
  void updateLayout(const Rect& rect) override;
  void onDisable() override { pressed_ = false; }

  /// Set by the widget system from the canvas groups above, each frame.
  void setGroupsAllow(bool allow) { groupsAllow_ = allow; }

  static void reflect(TypeInfo<Selectable>& t);

 protected:
  Graphic* tinted() const;

 private:
  bool groupsAllow_ = true;
  bool pressed_ = false;
};

}  // namespace engine::widgets
