#include "game/levels/scene_utility.hpp"

#include "engine/core/application.hpp"

namespace project::level_management {
namespace {
// Where a load holds before activation, and an unload before removing its scene.
constexpr float kReady = 0.9f;

engine::SceneManager& scenes() {
  return engine::Application::current().scenes();
}
}  // namespace

std::shared_ptr<engine::AsyncOperation> SceneUtility::LoadScene(const std::string& sceneName) {
  return scenes().loadSceneAsync(sceneName, engine::LoadSceneMode::Additive);
}

std::shared_ptr<engine::AsyncOperation> SceneUtility::UnloadScene(const std::string& sceneName) {
  return scenes().unloadSceneAsync(sceneName);
}

engine::Routine SceneUtility::SwapScenes(std::string toUnload, std::string toLoad,
                                         std::function<void()> callback) {
  const std::shared_ptr<engine::AsyncOperation> load = LoadScene(toLoad);
  if (!load) co_return;  // the scene manager said why
  load->setAllowSceneActivation(false);
  // The unload waits for the new scene's content: a scene that cannot be read must not leave
  // the player without the old one.
  while (load->progress() < kReady) co_await engine::nextFrame();
  if (load->isDone()) co_return;  // a held load ends only when its content is unreadable (logged)
  // A missing scene to unload has been reported by the scene manager; the load goes on alone.
  const std::shared_ptr<engine::AsyncOperation> unload = UnloadScene(toUnload);
  if (unload) unload->setAllowSceneActivation(false);
  while (unload && unload->progress() < kReady) co_await engine::nextFrame();
  if (callback) callback();
  if (unload) unload->setAllowSceneActivation(true);
  load->setAllowSceneActivation(true);
}

}  // namespace project::level_management
