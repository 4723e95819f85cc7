/// The shared request for a haptic pulse: gameplay raises it with a kind, a manager plays it.
#pragma once

#include "engine/haptics/haptic_type.hpp"
#include "game/bindings/event_object.hpp"

namespace common::feedbacks::haptics {

using engine::haptics::HapticType;

class HapticEvent : public common::variables::EventObject {
 public:
  /// The kind of the latest request; listeners read it while the event is raised.
  HapticType _type = HapticType::Selection;

  using EventObject::Invoke;
  /// Stores `type` in `_type`, then raises the event.
  void Invoke(HapticType type) {
    _type = type;
    Invoke();
  }
  /// The same with the kind's number, for authored events (which pass numbers, not kinds).
  void InvokeType(int type) { Invoke(static_cast<HapticType>(type)); }

  static void reflect(engine::TypeInfo<HapticEvent>& t);
};

}  // namespace common::feedbacks::haptics
