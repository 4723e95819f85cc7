#include "game/levels/scene_unloader.hpp"

#include "engine/core/application.hpp"
#include "engine/core/scene.hpp"

namespace project {

void SceneUnloader::UnloadScene() {
  if (_unloadOperation && !_unloadOperation->isDone()) return;
  // Nothing waits on it here: the unload takes this component with its scene.
  _unloadOperation = app().scenes().unloadSceneAsync(scene());
}

}  // namespace project
