/*
 * Each component keeps its latest load in `_asyncSceneLoad`, and the entry points judge by its
 * state whether to start, release or do nothing.
 */
#include "game/levels/scene_loader.hpp"

#include "engine/core/application.hpp"
#include "engine/core/scene_object.hpp"
#include "game/gameplay/wait_and_do.hpp"
#include "game/levels/detail/scene_checks.hpp"

namespace project {

void SceneLoader::onStart() {
  if (_preload) Preload();
}

void SceneLoader::startLoad(bool allow) {
  if (!detail::checkInBuildList(*this, "SceneLoader", "_sceneName", _sceneName)) return;
  _asyncSceneLoad = app().scenes().loadSceneAsync(_sceneName, _loadSceneMode);
  if (_asyncSceneLoad) _asyncSceneLoad->setAllowSceneActivation(allow);
}

void SceneLoader::Preload() {
  if (_asyncSceneLoad && !_asyncSceneLoad->isDone()) return;
  startLoad(false);
}

void SceneLoader::AllowSceneActivation() {
  if (_asyncSceneLoad) _asyncSceneLoad->setAllowSceneActivation(true);
}

void SceneLoader::Load() {
  // Comes before the `isLoaded` test: a held load must be released even if a scene of that name is
  // already there, or it would go on blocking later scene changes.
  if (_asyncSceneLoad && !_asyncSceneLoad->allowSceneActivation()) {
    _asyncSceneLoad->setAllowSceneActivation(true);
    return;
  }
  if (app().scenes().isLoaded(_sceneName)) return;
  if (!_asyncSceneLoad || _asyncSceneLoad->isDone()) startLoad(true);
}

void SceneLoader::Load(float seconds) {
  // The state is judged when the delay ends, not when it starts.
  startRoutine(WaitAndDo(seconds, [this] { Load(); }));
}

}  // namespace project
