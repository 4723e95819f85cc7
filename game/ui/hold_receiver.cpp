#include "game/ui/hold_receiver.hpp"

namespace project {

void HoldReceiver::reflect(engine::TypeInfo<HoldReceiver>& t) {
  t.field("_onItemHold", &HoldReceiver::_onItemHold)
      .field("_onItemHoldStart", &HoldReceiver::_onItemHoldStart)
      .field("_onItemHoldEnd", &HoldReceiver::_onItemHoldEnd)
      .field("startHold", &HoldReceiver::startHold)
      .field("endHold", &HoldReceiver::endHold);
}

void HoldReceiver::onPointerDown() {
  _isHeld = true;
  startHold.invoke();
  if (_onItemHoldStart) _onItemHoldStart->Invoke();
}

void HoldReceiver::onPointerUp() {
  _isHeld = false;
  if (_onItemHoldEnd) _onItemHoldEnd->Invoke();
  endHold.invoke();
}

void HoldReceiver::onFrameTick() {
  if (_isHeld && _onItemHold) _onItemHold->Invoke();
}

}  // namespace project
