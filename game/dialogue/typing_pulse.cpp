/*
 * Runs a looping fade on the object's graphic between enable and disable.
 */
#include "game/dialogue/typing_pulse.hpp"

#include "engine/tween/shortcuts.hpp"
#include "engine/widgets/graphic.hpp"

namespace project::dialogue {

void TypingPulse::onEnable() {
  auto* graphic = getComponent<engine::widgets::Graphic>();
  if (!graphic) return;
  // The fade sets out from the current alpha, which an earlier pulse may have left low.
  graphic->setAlpha(1);
  pulse_ = engine::tween::fade(*graphic, minAlpha, halfPeriod)
               .setEase(engine::tween::Ease::InOutSine)
               .setLoops(-1, engine::tween::LoopType::Yoyo);
}

void TypingPulse::onDisable() {
  pulse_.kill();
}

}  // namespace project::dialogue
