/// Plays a list of feedback entries together.
#pragma once

#include <vector>

#include "engine/core/ref.hpp"
#include "engine/haptics/feedback.hpp"

namespace engine::haptics {

class FeedbackPlayer final : public Component {
 public:
  /// The entries, played in list order; missing or destroyed ones are skipped.
  std::vector<Ref<Feedback>> feedbacks;

  /// Plays every live, enabled entry once. Does nothing while this component is disabled.
  void PlayFeedbacks();

  static void reflect(TypeInfo<FeedbackPlayer>& t);
};

}  // namespace engine::haptics
