/// The base of the widgets that draw (images, text labels): a colour and a pointer switch.
#pragma once

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/color.hpp"
#include "engine/widgets/widget.hpp"

namespace engine::widgets {

class Graphic : public Widget {
 public:
  Color color = Color::white();
  /// Whether the pointer can hit it (and stop there).
  bool raycastTarget = true;

  Color getColor() const { return color; }
  void setColor(Color c) { color = c; }
  float alpha() const { return color.a; }
  /// Replaces the alpha of the colour, keeping red, green and blue.
  void setAlpha(float a) { color.a = a; }

  /// The colour tint of a button's state (pressed, disabled...) over `color`.
  void setStateTint(Color tint) { tint_ = tint; }
  Color stateTint() const { return tint_; }
  /// `color` times the state tint: what the graphic draws with.
  Color drawColor() const {
    return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a};
  }

  static void reflect(TypeInfo<Graphic>& t);

 private:
  Color tint_ = Color::white();
};

}  // namespace engine::widgets
