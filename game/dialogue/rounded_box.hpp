/// A plain colour box with rounded corners: the chat's bubbles and bars.
#pragma once

#include "engine/assets/reflect_fwd.hpp"
#include "engine/widgets/graphic.hpp"

namespace project::dialogue {

/// Fills the widget's rectangle in its colour; `radius` (canvas units) is cut down to half the
/// shorter side, so a short box becomes a pill.
class RoundedBox final : public engine::widgets::Graphic {
 public:
  float radius = 36;

  void paint(engine::widgets::WidgetPainter& painter) override;

  static void reflect(engine::TypeInfo<RoundedBox>& t);
};

}  // namespace project::dialogue
