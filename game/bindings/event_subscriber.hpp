/// Turns an event object into an authored event, optionally gated by a condition.
#pragma once

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/authored_event.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "game/bindings/event_object.hpp"
#include "game/variables/bool_reference.hpp"

namespace common::variables {

/// Listens to `_eventObject` while enabled. On each raise, when `_useCondition` is off or
/// `_condition` reads true at that moment, it invokes `_response`, then `OnEventRaised()`;
/// otherwise the raise is dropped.
class EventSubscriber : public engine::Component {
 public:
  void onEnable() override;
  void onDisable() override;

  /// Runs after `_response` on each raise that passes the condition; nothing here.
  virtual void OnEventRaised() {}

  // Set up in code (content files set the fields).
  void setEventObject(EventObject* eventObject) { _eventObject = eventObject; }
  engine::AuthoredEvent<>& response() { return _response; }
  void setCondition(bool useCondition, BoolReference condition) {
    _useCondition = useCondition;
    _condition = std::move(condition);
  }

  static void reflect(engine::TypeInfo<EventSubscriber>& t);

 protected:
  engine::Ref<EventObject> _eventObject;
  engine::AuthoredEvent<> _response;
  bool _useCondition = false;
  BoolReference _condition;

 private:
  void handleEvent();

  engine::Ref<EventObject> subscribedTo_;
  engine::EventToken token_;
};

}  // namespace common::variables
