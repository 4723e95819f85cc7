/// A scene object that reports a press on it: its start, every frame while held, and its end.
#pragma once

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/authored_event.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "game/bindings/event_object.hpp"

namespace project {

/// Needs a collider on its object. The press starts on the collider; it ends when the pointer
/// goes up, wherever it is then. The hold event is raised once per frame tick, so how many a
/// hold gives depends on the frame rate. Unset event objects are skipped.
class HoldReceiver final : public engine::Component {
 public:
  /// Raised when a press on the object begins, before `_onItemHoldStart`.
  engine::AuthoredEvent<> startHold;
  /// Raised when that press ends, after `_onItemHoldEnd`.
  engine::AuthoredEvent<> endHold;

  static void reflect(engine::TypeInfo<HoldReceiver>& t);

  bool IsHeld() const { return _isHeld; }
  void SetOnItemHold(common::variables::EventObject* e) { _onItemHold = e; }
  void SetOnItemHoldStart(common::variables::EventObject* e) { _onItemHoldStart = e; }
  void SetOnItemHoldEnd(common::variables::EventObject* e) { _onItemHoldEnd = e; }

  void onPointerDown() override;
  void onPointerUp() override;
  void onFrameTick() override;

 private:
  engine::Ref<common::variables::EventObject> _onItemHold;
  engine::Ref<common::variables::EventObject> _onItemHoldStart;
  engine::Ref<common::variables::EventObject> _onItemHoldEnd;
  bool _isHeld = false;
};

}  // namespace project
