/*
 * Plays the scene's feedbacks whenever the authored haptic event is raised. The event stores the
 * requested kind before raising, so PlayHaptic can read it from there.
 */
#include "game/feel/haptics_manager.hpp"

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"

namespace common::feedbacks::haptics {

void HapticsManager::onStart() {
  HapticEvent* event = _playHapticEvent.get();
  if (!event) {
    engine::Log::error("HapticsManager on \"" + sceneObject().name() +
                       "\": _playHapticEvent is not set; no haptics will play");
    return;
  }
  subscribedTo_ = event;
  token_ = event->Event.add([this, self = handle()] {
    // A raise under way may still reach a listener removed earlier in it.
    if (engine::Object::isAlive(self)) PlayHaptic();
  });
}

void HapticsManager::onDestroy() {
  // Removes the listener from the event it was added to, even if setup has since assigned another.
  if (HapticEvent* event = subscribedTo_.get()) event->Event.remove(token_);
  subscribedTo_ = nullptr;
  token_ = {};
}

void HapticsManager::PlayHaptic() {
  engine::haptics::FeedbackPlayer* feedbacks = _feedbacks.get();
  engine::haptics::HapticFeedback* entry = _hapticsFeedback.get();
  HapticEvent* event = _playHapticEvent.get();
  if (!feedbacks || !entry || !event) {
    // The flag is never cleared, so repeated requests log a single line.
    if (!reported_)
      engine::Log::error("HapticsManager on \"" + sceneObject().name() +
                         "\": _feedbacks and _hapticsFeedback must be set; request skipped");
    reported_ = true;
    return;
  }
  // Set before playing, so that the pulse carries this request's kind and not the previous one.
  entry->type = event->_type;
  feedbacks->PlayFeedbacks();
}

}  // namespace common::feedbacks::haptics
