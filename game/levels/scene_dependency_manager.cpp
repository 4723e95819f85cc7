/*
 * On enable, each required scene that still needs a load gets one, which is filed in the
 * process-wide map and, where a variable is paired with it, followed by a ReportProgress routine.
 */
#include "game/levels/scene_dependency_manager.hpp"

#include "engine/core/application.hpp"
#include "game/levels/detail/scene_checks.hpp"

namespace project {

void SceneDependencyManager::onEnable() {
  engine::SceneManager& scenes = app().scenes();
  for (std::size_t i = 0; i < _requiredScenes.size(); ++i) {
    const std::string& name = _requiredScenes[i];
    if (scenes.isLoaded(name)) continue;
    // Only an unfinished load blocks a new one. A scene that was loaded and later unloaded is
    // loaded again, and its map entry replaced.
    auto running = _loadingOperations.find(name);
    if (running != _loadingOperations.end() && !running->second->isDone()) continue;
    if (!detail::checkInBuildList(*this, "SceneDependencyManager",
                                  "_requiredScenes[" + std::to_string(i) + "]", name))
      continue;
    auto load = scenes.loadSceneAsync(name, engine::LoadSceneMode::Additive);
    if (!load) continue;
    _loadingOperations[name] = load;
    if (i < _loadProgress.size() && _loadProgress[i])
      startRoutine(ReportProgress(load, _loadProgress[i]));
  }
}

engine::Routine SceneDependencyManager::ReportProgress(
    std::shared_ptr<engine::AsyncOperation> load,
    engine::Ref<common::variables::FloatVariable> progress) {
  for (;;) {
    co_await engine::endOfFrame();
    // Looked up again after each wait, since the variable may have gone in the meantime.
    auto* variable = progress.get();
    if (!variable) co_return;
    variable->SetValue(load->progress());
    // Tested after the write, so that the variable still receives the final 1.
    if (load->progress() >= 1) co_return;
  }
}

}  // namespace project
