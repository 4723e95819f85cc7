/// Static helpers for loading, unloading and swapping scenes at run time.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/routine.hpp"
#include "engine/core/scene_manager.hpp"

namespace project::level_management {

/// Works on the current application's scene manager; main thread only.
class SceneUtility {
 public:
  /// Starts an additive asynchronous load; null (after the scene manager's error line) when the
  /// scene is not in the build list.
  static std::shared_ptr<engine::AsyncOperation> LoadScene(const std::string& sceneName);
  /// Starts an asynchronous unload; null (after an error line) when no such scene is loaded.
  static std::shared_ptr<engine::AsyncOperation> UnloadScene(const std::string& sceneName);
  /// A routine to start on the caller: the additive load of `toLoad` and the unload of
  /// `toUnload`, both held until ready (0.9); then `callback` (may be empty) runs before either
  /// scene changes, both are released and the routine ends without waiting for them. The unload
  /// starts once the new scene's content is read, so a scene that cannot be loaded (logged)
  /// unloads nothing and calls nothing.
  static engine::Routine SwapScenes(std::string toUnload, std::string toLoad,
                                    std::function<void()> callback);
};

}  // namespace project::level_management
