/// Scenes in build order; loading by name or build index, single or additive, now or over frames.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ref.hpp"
#include "engine/core/scene.hpp"

namespace engine {

class Application;

enum class LoadSceneMode { Single, Additive };

/// A scene's content, read and checked, ready to be turned into objects.
class PreparedScene {
 public:
  virtual ~PreparedScene() = default;
  /// Creates the scene's objects in `scene`.
  virtual void populate(Scene& scene) = 0;
};

/// Where scene content comes from (the content reader installs one).
class SceneSource {
 public:
  virtual ~SceneSource() = default;
  /// Reads scene `name`; null (after logging why) when it cannot be read.
  virtual std::unique_ptr<PreparedScene> prepare(std::string_view name) = 0;
};

/// The progress of an asynchronous load or unload, polled once per frame.
///
/// Operations finish in the order they were started, so one held at its gate holds back the ones
/// behind it. Whoever holds an operation keeps its `shared_ptr`: once nobody but the scene manager
/// holds a held operation, nobody can release it, and it is dropped on the next frame without
/// effect (a held load activates nothing, a held unload leaves its scene loaded). An operation
/// that is not held runs to its end whether or not anyone keeps it.
class AsyncOperation {
 public:
  /// 0..1; a load reaches 0.9 once its content is read and holds there until activation.
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  /// While false, a finished load holds before creating its objects, and an unload holds before
  /// removing its scene; both hold at 0.9 (default true).
  bool allowSceneActivation() const { return allowActivation_; }
  void setAllowSceneActivation(bool allow) { allowActivation_ = allow; }
  /// The scene loaded or unloaded: null until a load activates, and once the scene is gone (an
  /// unload done, a loaded scene unloaded since).
  Scene* scene() const { return scene_.get(); }

 private:
  friend class SceneManager;
  enum class Kind { Load, Unload };
  Kind kind_ = Kind::Load;
  std::string name_;
  int buildIndex_ = -1;
  LoadSceneMode mode_ = LoadSceneMode::Single;
  std::unique_ptr<PreparedScene> prepared_;
  std::uint64_t preparedFrame_ = 0;
  Ref<Scene> scene_;
  float progress_ = 0;
  bool done_ = false;
  bool allowActivation_ = true;
};

class SceneManager {
 public:
  explicit SceneManager(Application& app);
  ~SceneManager();

  /// Scene names in build order (build index = position).
  void setBuildList(std::vector<std::string> names);
  const std::vector<std::string>& buildList() const { return buildList_; }
  int sceneCountInBuildSettings() const { return static_cast<int>(buildList_.size()); }
  /// -1 when `name` is not in the build list.
  int buildIndexOf(std::string_view name) const;

  void setSource(SceneSource* source) { source_ = source; }
  /// A scene made by code instead of a content file (tests, tools); it must still be in the
  /// build list to be loaded.
  void registerScene(std::string name, std::function<void(Scene&)> build);

  /// Loads a scene of the build list. Outside a frame it happens at once; during a frame it happens
  /// at the end of that frame, so the caller is never torn down under its own feet (likewise while
  /// a scene is being built: the load follows once it is complete). False (with an error line,
  /// nothing changed) when the scene is not in the build list or cannot be read.
  bool loadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  bool loadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  /// Starts a load that reads the content on the next frame and activates it on a later one.
  /// Null (with an error line) when the scene is not in the build list.
  std::shared_ptr<AsyncOperation> loadSceneAsync(std::string_view name,
                                                 LoadSceneMode mode = LoadSceneMode::Single);
  std::shared_ptr<AsyncOperation> loadSceneAsync(int buildIndex,
                                                 LoadSceneMode mode = LoadSceneMode::Single);
  /// Unloads a loaded scene on the next frame (a held one once it is allowed); null when no scene
  /// of that name is loaded.
  std::shared_ptr<AsyncOperation> unloadSceneAsync(std::string_view name);
  /// Unloads this very scene (two loaded scenes may share a name); null when it is not loaded.
  std::shared_ptr<AsyncOperation> unloadSceneAsync(Scene& scene);

  /// An empty scene outside the build list, loaded at once (tests and tools).
  Scene& createScene(std::string name);

  /// The scene of objects that outlive every load (services made at start-up, overlays shown
  /// across screens): made on first use, never the active scene, left alone by single loads and
  /// unloads; only `unloadAll` removes it.
  Scene& persistentScene();
  bool isPersistent(const Scene& scene) const { return &scene == persistent_; }

  Scene* activeScene() const { return active_; }
  bool setActiveScene(Scene& scene);
  bool isLoaded(std::string_view name) const { return getSceneByName(name) != nullptr; }
  Scene* getSceneByName(std::string_view name) const;
  Scene* getSceneByBuildIndex(int buildIndex) const;
  /// Loaded scenes in load order.
  const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }

  /// The newest scene is searched first: a level loaded beside the one it replaces finds its
  /// own player, HUD and camera, not those of the scene about to go.
  template <class T>
  T* findObjectOfType(bool includeInactive = false) const {
    for (auto it = scenes_.rbegin(); it != scenes_.rend(); ++it)
      if (T* t = (*it)->findObjectOfType<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (const auto& s : scenes_)
      for (T* t : s->findObjectsOfType<T>(includeInactive)) out.push_back(t);
    return out;
  }

  /// Frame step 3: advances asynchronous operations.
  void update();
  /// Carries out loads requested during the frame (end of frame).
  void flushDeferredLoads();
  /// Unloads every scene at once (shutdown, tests).
  void unloadAll();

 private:
  std::unique_ptr<PreparedScene> prepare(std::string_view name);
  Scene& activate(std::string name, int buildIndex, LoadSceneMode mode, PreparedScene* prepared);
  void unload(Scene& scene);
  /// The last loaded scene that is not the persistent one.
  Scene* lastTransient() const;
  bool checkInBuildList(std::string_view name, int& buildIndex) const;
  /// Reads a load's content (progress 0.9); false, with the operation ended, when it cannot.
  bool read(AsyncOperation& op);
  /// Behind an operation held at its gate: the others get ready without finishing.
  void readAhead();

  Application& app_;
  SceneSource* source_ = nullptr;
  std::vector<std::string> buildList_;
  std::vector<std::pair<std::string, std::function<void(Scene&)>>> codeScenes_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* active_ = nullptr;
  Scene* persistent_ = nullptr;
  std::vector<std::shared_ptr<AsyncOperation>> operations_;
  struct DeferredLoad {
    std::string name;
    int buildIndex;
    LoadSceneMode mode;
    std::unique_ptr<PreparedScene> prepared;
  };
  std::vector<DeferredLoad> deferred_;
  int populating_ = 0;  // scenes being built right now (nested through their components' hooks)
};

}  // namespace engine
