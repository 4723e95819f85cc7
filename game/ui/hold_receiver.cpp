/*
 * Tracks a press in `_isHeld`, which changes before any listener runs, so listeners already read
 * the new state from IsHeld().
 */
#include "game/ui/hold_receiver.hpp"

namespace project {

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
