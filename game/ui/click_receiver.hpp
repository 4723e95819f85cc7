/// A scene object that can be tapped once: the tap raises its events, then it punches and goes.
#pragma once

#include <vector>

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/authored_event.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "game/bindings/event_object.hpp"

namespace project {

/// Needs a collider on its object. The first press on it triggers it, punches the object's scale
/// by `_bumpScale` for `kBumpTime` seconds of game time and then destroys the object; later
/// presses are ignored.
class ClickReceiver final : public engine::Component {
 public:
  /// Seconds of the punch before the object is destroyed.
  static constexpr float kBumpTime = 0.3f;

  /// Raised on the tap, before the event objects.
  engine::AuthoredEvent<> _callback;

  static void reflect(engine::TypeInfo<ClickReceiver>& t);

  /// Sets `Triggered`, raises `_callback`, then each set event object of `_eventsToTrigger` in
  /// order. A direct call neither checks nor waits for a tap: it does not punch or destroy.
  void Trigger();

  bool Triggered() const { return _triggered; }
  float BumpScale() const { return _bumpScale; }
  void SetBumpScale(float scale) { _bumpScale = scale; }
  std::vector<engine::Ref<common::variables::EventObject>>& EventsToTrigger() {
    return _eventsToTrigger;
  }

  void onPointerDown() override;

 private:
  float _bumpScale = 0.7f;
  std::vector<engine::Ref<common::variables::EventObject>> _eventsToTrigger;
  bool _triggered = false;
};

}  // namespace project
