#include "engine/haptics/feedback_player.hpp"

#include "engine/core/application.hpp"
#include "engine/haptics/haptic_feedback.hpp"
#include "engine/haptics/haptics.hpp"

namespace engine::haptics {

void FeedbackPlayer::PlayFeedbacks() {
  if (!isActiveAndEnabled()) return;
  // A copy: an entry may change the list (or destroy itself) while it plays.
  const std::vector<Ref<Feedback>> entries = feedbacks;
  for (const Ref<Feedback>& entry : entries)
    if (Feedback* f = entry.get(); f && f->isActiveAndEnabled()) f->play();
}

void HapticFeedback::play() {
  app().subsystem<Haptics>().play(type);
}

}  // namespace engine::haptics
