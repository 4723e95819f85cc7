/// Turns haptic requests into pulses through the scene's feedback player.
#pragma once

#include "engine/core/event.hpp"
#include "engine/core/ref.hpp"
#include "engine/haptics/feedback_player.hpp"
#include "engine/haptics/haptic_feedback.hpp"
#include "game/feel/haptic_event.hpp"

namespace common::feedbacks::haptics {

/// Listens to `_playHapticEvent` from before its first frame until it is destroyed. All three
/// fields are authored; a manager missing one logs one error line and ignores requests.
class HapticsManager final : public engine::Component {
 public:
  void onStart() override;
  void onDestroy() override;

  /// Sets `_hapticsFeedback`'s kind to the event's `_type`, then plays all of `_feedbacks`.
  void PlayHaptic();

  void setup(engine::haptics::FeedbackPlayer* feedbacks, HapticEvent* playHapticEvent,
             engine::haptics::HapticFeedback* hapticsFeedback) {
    _feedbacks = feedbacks;
    _playHapticEvent = playHapticEvent;
    _hapticsFeedback = hapticsFeedback;
  }

  static void reflect(engine::TypeInfo<HapticsManager>& t);

 private:
  engine::Ref<engine::haptics::FeedbackPlayer> _feedbacks;
  engine::Ref<HapticEvent> _playHapticEvent;
  engine::Ref<engine::haptics::HapticFeedback> _hapticsFeedback;

  engine::Ref<HapticEvent> subscribedTo_;
  engine::EventToken token_;
  bool reported_ = false;
};

}  // namespace common::feedbacks::haptics
