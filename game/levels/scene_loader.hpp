/// Loads one named scene when an authored event asks: at once, after a delay, or preloaded with
/// its activation held back until it is released.
#pragma once

#include <memory>
#include <string>

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/component.hpp"
#include "engine/core/scene_manager.hpp"

ENGINE_ENUM_NAMES(engine::LoadSceneMode, {"Single", engine::LoadSceneMode::Single},
                  {"Additive", engine::LoadSceneMode::Additive});

namespace project {

/// The operations are the targets of authored events (buttons, animation events). A held
/// preload holds back every asynchronous scene change started after it until it is released,
/// as the scene manager finishes its operations in order.
class SceneLoader final : public engine::Component {
 public:
  static void reflect(engine::TypeInfo<SceneLoader>& t);

  /// Starts loading `_sceneName` with its activation held. While a load of this loader is still
  /// running it does nothing: a second held load would be lost and hold back every later one.
  void Preload();
  /// Releases the activation of the last load, if there is one.
  void AllowSceneActivation();
  /// Shows a preloaded scene; otherwise loads `_sceneName`, unless it is loaded or a load of this
  /// loader is still running.
  void Load();
  /// `Load()` after `seconds` of scaled game time (a freeze holds it).
  void Load(float seconds);

  /// The load this loader started last, or null.
  const std::shared_ptr<engine::AsyncOperation>& asyncSceneLoad() const { return _asyncSceneLoad; }

  void onStart() override;

 private:
  /// Starts an asynchronous load of `_sceneName`, its activation as `allow`.
  void startLoad(bool allow);

  std::string _sceneName;
  engine::LoadSceneMode _loadSceneMode = engine::LoadSceneMode::Additive;
  bool _preload = false;
  std::shared_ptr<engine::AsyncOperation> _asyncSceneLoad;
};

}  // namespace project
