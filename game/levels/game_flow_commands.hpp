/// The game flow's operations for authored events: a scene's buttons cannot point at the flow,
/// which lives in the persistent scene, so they point at this component of their own scene.
#pragma once

#include <cstdint>

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/component.hpp"

namespace project::level_management {

/// Each operation forwards to `GameFlow::current()`, and does nothing without one (a scene
/// opened on its own in a test).
class GameFlowCommands final : public engine::Component {
 public:
  static void reflect(engine::TypeInfo<GameFlowCommands>& t);

  void Back();
  void GoHome();
  void Play();
  void OpenLevelMap();
  void OpenShop();
  void OpenSettings();
  void NextLevel();
  void ChatFinished();
};

}  // namespace project::level_management
