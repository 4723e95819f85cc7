/// An asset that components raise and listen to without knowing each other.
#pragma once

#include "engine/assets/asset.hpp"
#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/event.hpp"

namespace common::variables {

class EventObject : public engine::Asset {
 public:
  /// The listeners, called in the order they were added. Raising with none does nothing.
  engine::Event<> Event;

  /// Raises `Event`.
  virtual void Invoke() { Event.invoke(); }

  static void reflect(engine::TypeInfo<EventObject>& t);
};

}  // namespace common::variables
