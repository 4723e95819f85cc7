// The haptics types that content files can name: what each reads from a file, the
// methods authored events may call, and the name it is registered under.
#include "engine/assets/reflect.hpp"
#include "engine/haptics/feedback.hpp"
#include "engine/haptics/feedback_player.hpp"
#include "engine/haptics/haptic_feedback.hpp"

namespace engine::haptics {

void Feedback::reflect(TypeInfo<Feedback>& t) {
  t.method("play", &Feedback::play);
}

void FeedbackPlayer::reflect(TypeInfo<FeedbackPlayer>& t) {
  t.field("feedbacks", &FeedbackPlayer::feedbacks)
      .method("PlayFeedbacks", &FeedbackPlayer::PlayFeedbacks);
}

void HapticFeedback::reflect(TypeInfo<HapticFeedback>& t) {
  t.base<Feedback>().field("type", &HapticFeedback::type);
}

}  // namespace engine::haptics

namespace engine {

void registerHapticsTypes(TypeRegistry& registry) {
  registry.add<engine::haptics::FeedbackPlayer>("FeedbackPlayer");
  registry.add<engine::haptics::HapticFeedback>("HapticFeedback");
}

}  // namespace engine
