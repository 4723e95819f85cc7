/*
 * Switches the application's time scale up for a hold and back to 1 after it.
 */
#include "game/dialogue/typing_skip.hpp"

#include "engine/core/application.hpp"

namespace project::dialogue {

void TypingSkip::StartSkip() {
  skipping_ = true;
  // A zero or negative speed falls back to 1.
  app().time().setTimeScale(speed > 0 ? speed : 1);
}

void TypingSkip::EndSkip() {
  // Without a hold under way the time scale is left untouched.
  if (!skipping_) return;
  skipping_ = false;
  app().time().setTimeScale(1);
}

void TypingSkip::onDisable() {
  EndSkip();
}

}  // namespace project::dialogue
