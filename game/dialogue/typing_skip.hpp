/// Holding a finger on the chat hurries it on: typing, line delays and the ending run faster
/// while the press lasts.
#pragma once

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/component.hpp"

namespace project::dialogue {

/// The targets of a hold receiver's start and end. The chat has no other writer of the time
/// scale; leaving the chat (or this component going) puts it back to 1.
class TypingSkip final : public engine::Component {
 public:
  static void reflect(engine::TypeInfo<TypingSkip>& t);

  void StartSkip();
  void EndSkip();
  bool skipping() const { return skipping_; }

  void onDisable() override;

 private:
  float speed = 5;  ///< how many times faster the chat runs while held
  bool skipping_ = false;
};

}  // namespace project::dialogue
