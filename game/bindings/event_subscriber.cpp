#include "game/bindings/event_subscriber.hpp"

namespace common::variables {

void EventSubscriber::onEnable() {
  EventObject* eventObject = _eventObject.get();
  if (!eventObject) return;
  token_ = eventObject->Event.add([this, self = handle()] {
    // A raise already under way may still call a listener removed by an earlier one.
    if (engine::Object::isAlive(self) && isActiveAndEnabled()) handleEvent();
  });
  subscribedTo_ = eventObject;
}

void EventSubscriber::onDisable() {
  if (EventObject* eventObject = subscribedTo_.get()) eventObject->Event.remove(token_);
  subscribedTo_ = nullptr;
  token_ = {};
}

void EventSubscriber::handleEvent() {
  if (_useCondition && !_condition.Value()) return;
  _response.invoke();
  OnEventRaised();
}

}  // namespace common::variables
