/// Breathes a graphic's alpha while it is shown: the chat's "..." while the other types.
#pragma once

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/component.hpp"
#include "engine/tween/tween.hpp"

namespace project::dialogue {

/// On an object with a graphic (a label, an image). Each time the object is shown the pulse
/// starts again from full alpha, so a new indicator never opens half faded.
class TypingPulse final : public engine::Component {
 public:
  float minAlpha = 0.3f;
  /// Seconds from full to `minAlpha` (and as long back).
  float halfPeriod = 0.45f;

  void onEnable() override;
  void onDisable() override;

  static void reflect(engine::TypeInfo<TypingPulse>& t);

 private:
  engine::tween::Tween pulse_;
};

}  // namespace project::dialogue
