/// Turns the moments of a component's life into authored events.
#pragma once

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/authored_event.hpp"
#include "engine/core/component.hpp"

namespace common::variables {

/// Invokes `_onAwake` on creation, `_onStart` before the first frame, `_onDestroy` on
/// destruction, `_onEnable` and `_onDisable` each time the component is enabled or disabled.
class ExposeLifecycleEvents : public engine::Component {
 public:
  void onCreate() override { _onAwake.invoke(); }
  void onStart() override { _onStart.invoke(); }
  void onDestroy() override { _onDestroy.invoke(); }
  void onEnable() override { _onEnable.invoke(); }
  void onDisable() override { _onDisable.invoke(); }

  engine::AuthoredEvent<>& onAwakeEvent() { return _onAwake; }
  engine::AuthoredEvent<>& onStartEvent() { return _onStart; }
  engine::AuthoredEvent<>& onDestroyEvent() { return _onDestroy; }
  engine::AuthoredEvent<>& onEnableEvent() { return _onEnable; }
  engine::AuthoredEvent<>& onDisableEvent() { return _onDisable; }

  static void reflect(engine::TypeInfo<ExposeLifecycleEvents>& t);

 protected:
  engine::AuthoredEvent<> _onAwake;
  engine::AuthoredEvent<> _onStart;
  engine::AuthoredEvent<> _onDestroy;
  engine::AuthoredEvent<> _onEnable;
  engine::AuthoredEvent<> _onDisable;
};

}  // namespace common::variables
