/// Passes an animation clip's events on, by name, to whoever listens beside the animator.
#pragma once

#include <string>

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/authored_event.hpp"
#include "engine/core/component.hpp"

namespace common::variables {

/// Placed beside an animation state machine; its clips call `RepeatAnimationEvent(name)` from
/// their animation events.
class AnimationEventRepeater : public engine::Component {
 public:
  /// Invoked with the event's name.
  engine::AuthoredEvent<std::string> onAnimationEvent;

  void RepeatAnimationEvent(std::string eventName) { onAnimationEvent.invoke(eventName); }

  static void reflect(engine::TypeInfo<AnimationEventRepeater>& t);
};

}  // namespace common::variables
