/*
 * Passes the bound setting on to the haptics service, once at start and again on each reported
 * change.
 */
#include "game/feel/set_haptics_enabled.hpp"

#include "engine/core/application.hpp"
#include "engine/haptics/haptics.hpp"

namespace common::feedbacks::haptics {

void SetHapticsEnabled::onStart() {
  app().subsystem<engine::haptics::Haptics>().setActive(Value());
}

void SetHapticsEnabled::OnValueChanged(const bool& /*oldValue*/, const bool& newValue) {
  auto& haptics = app().subsystem<engine::haptics::Haptics>();
  // Switched before the pulse is requested, so the pulse falls under the new setting.
  haptics.setActive(newValue);
  if (newValue) haptics.play(engine::haptics::HapticType::Success);
}

}  // namespace common::feedbacks::haptics
