/// One entry of a feedback player: something that plays when the player is told to.
#pragma once

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/component.hpp"

namespace engine::haptics {

/// Entries are components so that content can list them on a `FeedbackPlayer` and point at one
/// of them to change it per request.
class Feedback : public Component {
 public:
  /// Plays this entry once. Called by the owning player; a disabled entry plays nothing.
  virtual void play() {}

  static void reflect(TypeInfo<Feedback>& t);
};

}  // namespace engine::haptics
