/*
 * Loads and unloads scenes, either directly or through a queue of asynchronous operations. A
 * direct load prepares its content at once and then activates it, or parks it in deferred_ when a
 * frame is running or a scene is being populated. Asynchronous requests only join operations_, and
 * update() moves that queue on in start order. Both routes meet in activate() and unload(), which
 * keep scenes_, the owner of every scene, in step with the active_ and persistent_ pointers into
 * it.
 */
#include "engine/core/scene_manager.hpp"

#include <algorithm>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"

namespace engine {
namespace {
// How far a load's progress goes while its content is read; the rest is activation.
constexpr float kLoadedProgress = 0.9f;

// Gives a scene built by a function the same prepare and populate steps as one read from the scene
// source.
class CodeScene final : public PreparedScene {
 public:
  explicit CodeScene(std::function<void(Scene&)> build) : build_(std::move(build)) {}
  void populate(Scene& scene) override { build_(scene); }

 private:
  std::function<void(Scene&)> build_;
};
}  // namespace

SceneManager::SceneManager(Application& app) : app_(app) {}

SceneManager::~SceneManager() {
  // Done here rather than left to member destruction, since the hooks run by unloading may still
  // call back into the manager.
  unloadAll();
}

void SceneManager::setBuildList(std::vector<std::string> names) {
  buildList_ = std::move(names);
}

int SceneManager::buildIndexOf(std::string_view name) const {
  // A name listed twice gives its lower index.
  auto it = std::find(buildList_.begin(), buildList_.end(), name);
  return it == buildList_.end() ? -1 : static_cast<int>(it - buildList_.begin());
}

// Registering a known name replaces its builder. It does not add the name to the build list, which
// loading still checks.
void SceneManager::registerScene(std::string name, std::function<void(Scene&)> build) {
  for (auto& [n, b] : codeScenes_)
    if (n == name) {
      b = std::move(build);
      return;
    }
  codeScenes_.emplace_back(std::move(name), std::move(build));
}

bool SceneManager::checkInBuildList(std::string_view name, int& buildIndex) const {
  buildIndex = buildIndexOf(name);
  if (buildIndex >= 0) return true;
  Log::error("cannot load scene \"" + std::string(name) + "\": it is not in the build list");
  return false;
}

std::unique_ptr<PreparedScene> SceneManager::prepare(std::string_view name) {
  // Registered builders come before the scene source, so they hide a source scene of the same
  // name. The builder is copied, so registering the name again leaves a load already prepared as
  // it was.
  for (auto& [n, build] : codeScenes_)
    if (n == name) return std::make_unique<CodeScene>(build);
  if (!source_) {
    Log::error("cannot load scene \"" + std::string(name) + "\": no scene source");
    return nullptr;
  }
  return source_->prepare(name);
}

bool SceneManager::loadScene(std::string_view name, LoadSceneMode mode) {
  int buildIndex;
  if (!checkInBuildList(name, buildIndex)) return false;
  // Content is prepared before anything is torn down, so a failed read leaves the loaded scenes
  // alone.
  auto prepared = prepare(name);
  if (!prepared) return false;
  // A scene being built (a component's onCreate asking for the next scene) must be complete
  // before a Single load may tear it down, so such a load waits like one asked for in a frame.
  if (app_.inFrame() || populating_ > 0) {
    // The caller gets true here as well: it means that the load was accepted, not that the scene
    // exists yet.
    deferred_.push_back({std::string(name), buildIndex, mode, std::move(prepared)});
  } else {
    // Components made during this call may ask for more loads, which land in deferred_; the loop
    // below runs them before returning.
    activate(std::string(name), buildIndex, mode, prepared.get());
    while (!deferred_.empty() && !app_.inFrame()) flushDeferredLoads();
  }
  return true;
}

bool SceneManager::loadScene(int buildIndex, LoadSceneMode mode) {
  if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
    Log::error("cannot load scene at build index " + std::to_string(buildIndex) +
               ": the build list has " + std::to_string(buildList_.size()) + " scenes");
    return false;
  }
  return loadScene(buildList_[buildIndex], mode);
}

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(std::string_view name,
                                                             LoadSceneMode mode) {
  int buildIndex;
  if (!checkInBuildList(name, buildIndex)) return nullptr;
  // Nothing is read yet. The queue and the caller share the operation, and update() does the work.
  auto op = std::make_shared<AsyncOperation>();
  op->kind_ = AsyncOperation::Kind::Load;
  op->name_ = std::string(name);
  op->buildIndex_ = buildIndex;
  op->mode_ = mode;
  operations_.push_back(op);
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(int buildIndex, LoadSceneMode mode) {
  if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
    Log::error("cannot load scene at build index " + std::to_string(buildIndex) +
               ": the build list has " + std::to_string(buildList_.size()) + " scenes");
    return nullptr;
  }
  return loadSceneAsync(buildList_[buildIndex], mode);
}

std::shared_ptr<AsyncOperation> SceneManager::unloadSceneAsync(std::string_view name) {
  Scene* scene = getSceneByName(name);
  if (!scene) {
    Log::error("cannot unload scene \"" + std::string(name) + "\": it is not loaded");
    return nullptr;
  }
  return unloadSceneAsync(*scene);
}

std::shared_ptr<AsyncOperation> SceneManager::unloadSceneAsync(Scene& scene) {
  // Addresses are compared, not names, as several loaded scenes can share a name.
  const bool ours =
      std::any_of(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s.get() == &scene; });
  if (!ours || !scene.isLoaded()) {
    Log::error("cannot unload scene \"" + scene.name() + "\": it is not loaded");
    return nullptr;
  }
  if (isPersistent(scene)) {
    Log::error("cannot unload scene \"" + scene.name() + "\": it outlives every load");
    return nullptr;
  }
  auto op = std::make_shared<AsyncOperation>();
  op->kind_ = AsyncOperation::Kind::Unload;
  op->name_ = scene.name();
  op->scene_ = &scene;
  operations_.push_back(op);
  return op;
}

Scene& SceneManager::createScene(std::string name) {
  scenes_.push_back(std::make_unique<Scene>(app_, std::move(name), -1));
  Scene::touchStructure();
  Scene& scene = *scenes_.back();
  // The new scene becomes active only if there was no active one.
  if (!active_) active_ = &scene;
  return scene;
}

Scene& SceneManager::persistentScene() {
  // Made on first use and then reused. It is never made active, and Single loads pass over it.
  if (persistent_) return *persistent_;
  scenes_.push_back(std::make_unique<Scene>(app_, "DontDestroyOnLoad", -1));
  Scene::touchStructure();
  persistent_ = scenes_.back().get();
  return *persistent_;
}

bool SceneManager::setActiveScene(Scene& scene) {
  if (isPersistent(scene)) return false;
  for (auto& s : scenes_)
    if (s.get() == &scene) {
      active_ = &scene;
      return true;
    }
  return false;
}

Scene* SceneManager::getSceneByName(std::string_view name) const {
  for (auto& s : scenes_)
    if (s->name() == name && s->isLoaded()) return s.get();
  return nullptr;
}

Scene* SceneManager::getSceneByBuildIndex(int buildIndex) const {
  // Every scene outside the build list has index -1, so a negative index must not match.
  for (auto& s : scenes_)
    if (s->buildIndex() == buildIndex && buildIndex >= 0 && s->isLoaded()) return s.get();
  return nullptr;
}

Scene& SceneManager::activate(std::string name, int buildIndex, LoadSceneMode mode,
                              PreparedScene* prepared) {
  if (mode == LoadSceneMode::Single) {
    // Each unload changes scenes_, and its hooks may change it further, so the last scene is
    // looked up again every time. With A, B and the persistent scene loaded, B goes first, then A,
    // and the persistent one stays.
    for (Scene* s = lastTransient(); s; s = lastTransient()) unload(*s);
  }
  scenes_.push_back(std::make_unique<Scene>(app_, std::move(name), buildIndex));
  Scene::touchStructure();
  Scene& scene = *scenes_.back();
  // Set before populating, so that hooks run by the build already see the new scene as active.
  if (mode == LoadSceneMode::Single || !active_) active_ = &scene;
  if (prepared) {
    // While this count is above zero, loadScene() defers its loads instead of tearing down the
    // half-built scene.
    ++populating_;
    prepared->populate(scene);
    --populating_;
  }
  return scene;
}

void SceneManager::unload(Scene& scene) {
  // Cleared first, so that lookups and further unload requests pass over the scene while its hooks
  // run.
  scene.loaded_ = false;
  Scene::touchStructure();
  app_.notifySceneUnloading(scene);
  scene.destroyAll();
  // Both pointers are dropped before the erase below frees the scene. If it was the active one,
  // the earliest remaining scene that is not persistent takes over; with none left, active_ stays
  // null.
  if (active_ == &scene) active_ = nullptr;
  if (persistent_ == &scene) persistent_ = nullptr;
  std::erase_if(scenes_, [&](const auto& s) { return s.get() == &scene; });
  Scene::touchStructure();
  if (!active_)
    for (auto& s : scenes_)
      if (!isPersistent(*s)) {
        active_ = s.get();
        break;
      }
}

Scene* SceneManager::lastTransient() const {
  for (auto it = scenes_.rbegin(); it != scenes_.rend(); ++it)
    if (!isPersistent(**it)) return it->get();
  return nullptr;
}

void SceneManager::update() {
  // A held operation that only this queue still holds can never be released: its owner is gone
  // (a loader whose scene was unloaded, a swap whose routine ended). Left in the queue it would
  // hold back every later operation for good.
  std::erase_if(operations_, [](const std::shared_ptr<AsyncOperation>& op) {
    return !op->allowActivation_ && op.use_count() == 1;
  });
  // Operations finish in the order they were started; one held at its activation gate holds back
  // the ones behind it, which meanwhile get ready, so that two held operations (a swap of two
  // scenes) can both reach 0.9.
  while (!operations_.empty()) {
    // A copy of the pointer, because hooks run below may add operations and move the queue's
    // storage. They are added at the back, so this one is still at the front when it is erased.
    auto op = operations_.front();
    if (op->kind_ == AsyncOperation::Kind::Unload) {
      if (!op->allowActivation_) {
        op->progress_ = kLoadedProgress;
        readAhead();
        return;
      }
      if (op->scene_) unload(*op->scene_);
      op->progress_ = 1;
      op->done_ = true;
      operations_.erase(operations_.begin());
      // Unloads that are not held can finish several to an update, while a read ends the update.
      continue;
    }
    if (op->progress_ < kLoadedProgress) {
      if (!read(*op)) operations_.erase(operations_.begin());
      return;
    }
    if (!op->allowActivation_) {
      readAhead();
      return;
    }
    // Reading and activation never share a frame: content prepared in frame 10 is activated in
    // frame 11 at the earliest. If a held load is released in frame 15 and the one behind it was
    // read ahead in frame 11, both activate in frame 15.
    if (app_.time().frameCount() <= op->preparedFrame_) return;
    op->scene_ = &activate(op->name_, op->buildIndex_, op->mode_, op->prepared_.get());
    op->prepared_.reset();
    op->progress_ = 1;
    op->done_ = true;
    operations_.erase(operations_.begin());
  }
}

bool SceneManager::read(AsyncOperation& op) {
  // The content is read whole within this call, so progress goes straight to 0.9 without steps
  // between.
  op.prepared_ = prepare(op.name_);
  op.preparedFrame_ = app_.time().frameCount();
  op.progress_ = kLoadedProgress;
  if (op.prepared_) return true;
  // Unreadable content: the operation ends without a scene; nothing else changes.
  op.progress_ = 1;
  op.done_ = true;
  return false;
}

// Needs a non-empty queue, as it starts at the second operation.
void SceneManager::readAhead() {
  // Unloads have nothing to read; loads read one a frame, as at the front.
  for (auto it = operations_.begin() + 1; it != operations_.end(); ++it) {
    AsyncOperation& op = **it;
    if (op.progress_ >= kLoadedProgress) continue;
    if (op.kind_ == AsyncOperation::Kind::Unload) {
      op.progress_ = kLoadedProgress;
      continue;
    }
    // Erasing invalidates the iterator, which is harmless only because the function returns right
    // after.
    if (!read(op)) operations_.erase(it);
    return;
  }
}

void SceneManager::flushDeferredLoads() {
  // The list is moved out first, because activating a scene may defer new loads. Those wait for
  // the next flush instead of growing the list being walked.
  auto loads = std::move(deferred_);
  deferred_.clear();
  for (auto& load : loads) activate(load.name, load.buildIndex, load.mode, load.prepared.get());
}

void SceneManager::unloadAll() {
  // Pending work is dropped before any hook runs. Operations that callers still hold keep their
  // last progress and are not marked done. The loop below then unloads the newest scene first, the
  // persistent one included.
  operations_.clear();
  deferred_.clear();
  while (!scenes_.empty()) unload(*scenes_.back());
}

}  // namespace engine
