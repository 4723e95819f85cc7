#include "game/levels/level_loader.hpp"

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "game/levels/detail/scene_checks.hpp"
#include "game/levels/level_list.hpp"

namespace project {

void LevelLoader::resetForTests() {
  loadSceneOperation_.reset();
  unloadSceneOperation_.reset();
}

std::string LevelLoader::where() const {
  return detail::where(*this, "LevelLoader");
}

void LevelLoader::onCreate() {
  if (const auto* list = _levelList.get()) {
    _levelScenes = list->orderedLevels();
    _randomLevelScenes = list->randomPool();
  }
  if (auto* loaded = _levelLoadedSinceGameLaunch.get())
    loaded->SetValue(true);
  else
    engine::Log::error(where() + "_levelLoadedSinceGameLaunch is not set");
}

bool LevelLoader::busy() const {
  if (loadSceneOperation_ && !loadSceneOperation_->isDone()) return true;
  if (unloadSceneOperation_ && !unloadSceneOperation_->isDone()) return true;
  // A routine ended by a disable no longer waits, so it must not block this loader for good.
  return app().routines().isRunning(_waitForSceneActivationRoutine);
}

void LevelLoader::OnValueChanged(const std::int32_t& /*oldValue*/, const std::int32_t& newValue) {
  if (busy()) return;
  if (newValue < 1) {
    engine::Log::error(where() + "level index " + std::to_string(newValue) +
                       " has no scene (levels count from 1)");
    return;
  }
  const auto ordered = static_cast<std::size_t>(newValue);
  if (ordered <= _levelScenes.size()) {
    const std::string& scene = _levelScenes[ordered - 1];
    if (!app().scenes().isLoaded(scene))
      startLoading(scene, "_levelScenes[" + std::to_string(ordered - 1) + "]");
    return;
  }
  if (_randomLevelScenes.empty()) {
    engine::Log::error(where() + "level " + std::to_string(newValue) + " is past _levelScenes (" +
                       std::to_string(_levelScenes.size()) +
                       " scenes) and _randomLevelScenes is empty");
    return;
  }
  // The same level index draws the same scene; later draws of the game go on from this seed.
  engine::Random& random = engine::Random::shared();
  random.seed(static_cast<std::uint32_t>(newValue));
  if (_randomLevelScenes.size() == 1) {
    // A pool of one is loaded afresh even when it is the current scene.
    startLoading(_randomLevelScenes.front(), "_randomLevelScenes[0]");
    return;
  }
  const std::string& own = scene().name();
  std::size_t pick = 0;
  std::string candidate = own;
  for (int draws = 0; candidate == own && draws < kMaxDraws; ++draws) {
    pick = static_cast<std::size_t>(random.range(0, static_cast<int>(_randomLevelScenes.size())));
    candidate = _randomLevelScenes[pick];
  }
  if (candidate == own) engine::Log::error(kOnlyOneRandomScene);
  if (!app().scenes().isLoaded(candidate))
    startLoading(candidate, "_randomLevelScenes[" + std::to_string(pick) + "]");
}

void LevelLoader::startLoading(const std::string& scene, const std::string& field) {
  if (!detail::checkInBuildList(*this, "LevelLoader", field, scene)) return;
  _waitForSceneActivationRoutine = startRoutine(LoadScene(scene));
}

engine::Routine LevelLoader::LoadScene(std::string scene) {
  while (!_allowSceneActivation.Value()) co_await engine::nextFrame();
  _waitForSceneActivationRoutine = {};
  loadSceneOperation_ = app().scenes().loadSceneAsync(scene, engine::LoadSceneMode::Additive);
  if (!loadSceneOperation_) co_return;  // the scene manager said why
  loadSceneOperation_->setAllowSceneActivation(_allowSceneActivation.Value());
  co_await WaitForLoadOperation();
}

engine::Routine LevelLoader::WaitForLoadOperation() {
  // Only one load runs at a time, so the one started last is this loader's.
  const std::shared_ptr<engine::AsyncOperation> load = loadSceneOperation_;
  for (bool first = true;; first = false) {
    if (!first) {
      if (auto* progress = _progress.get()) progress->SetValue(load->progress());
      load->setAllowSceneActivation(_allowSceneActivation.Value());
    }
    if (load->isDone() && load->allowSceneActivation()) break;
    co_await engine::nextFrame();
  }
  if (!load->scene()) {
    // Unreadable content (the scene manager logged the file): the player stays in this level
    // rather than being left with no scene at all.
    engine::Log::error(where() + "the level scene did not load; staying in this scene");
    co_return;
  }
  if (auto* loaded = _levelLoadedSinceGameLaunch.get()) loaded->SetValue(true);
  unloadSceneOperation_ = app().scenes().unloadSceneAsync(scene());
  const std::shared_ptr<engine::AsyncOperation> unload = unloadSceneOperation_;
  if (!unload) co_return;
  // The unload takes this loader with its scene, which ends this routine too. (A loop, not
  // until(lambda): GCC 12 destroys a capturing lambda temporary of a co_await twice when the
  // routine is destroyed while suspended there, which would free the operation under us.)
  while (!unload->isDone()) co_await engine::nextFrame();
}

}  // namespace project
