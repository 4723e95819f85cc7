/// The feedback entry that plays one haptic pulse of a settable kind.
#pragma once

#include "engine/haptics/feedback.hpp"
#include "engine/haptics/haptic_type.hpp"

namespace engine::haptics {

class HapticFeedback final : public Feedback {
 public:
  /// The kind the next `play` uses.
  HapticType type = HapticType::Selection;

  /// One pulse of `type` through the application's `Haptics` (nothing while haptics are off).
  void play() override;

  static void reflect(TypeInfo<HapticFeedback>& t);
};

}  // namespace engine::haptics
