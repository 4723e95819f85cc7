/// Turns the shared level index into a loaded level scene, swapped in for the loader's own scene.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/scene_manager.hpp"
#include "game/bindings/reference_behaviour.hpp"
#include "game/variables/bool_reference.hpp"
#include "game/variables/bool_variable.hpp"
#include "game/variables/float_variable.hpp"
#include "game/variables/int_reference.hpp"
#include "game/variables/int_variable.hpp"

namespace project {
namespace level_management {
class LevelList;
}

/// Level index n (counted from 1) is `_levelScenes[n - 1]`; every level past that list is drawn
/// from `_randomLevelScenes`, seeded with the index so that a level always gets the same scene,
/// and never the loader's own scene while the pool has another. The chosen scene starts loading
/// additively once `_allowSceneActivation` reads true, and its activation waits while the gate
/// reads false again; once it is active the loader unloads its own scene, and the new scene's
/// loader takes over.
///
/// Loading is one at a time for the whole process: a change of the index that arrives while any
/// loader waits, loads or unloads is dropped (the variable keeps it; a loader enabled later acts
/// on it through `_updateOnEnable`).
class LevelLoader final
    : public common::variables::ReferenceBehaviour<std::int32_t, common::variables::IntVariable,
                                                   common::variables::IntReference> {
 public:
  /// The error line when the random pool cannot give anything but the current scene.
  static constexpr const char* kOnlyOneRandomScene =
      "Only one random level scene available. Make sure there are at least two.";
  /// How often the pool is drawn from before giving up on avoiding the current scene.
  static constexpr int kMaxDraws = 100;

  static void reflect(engine::TypeInfo<LevelLoader>& t);

  /// The asynchronous load most recently started by any loader, or null.
  static const std::shared_ptr<engine::AsyncOperation>& LoadSceneOperation() {
    return loadSceneOperation_;
  }
  /// The asynchronous unload most recently started by any loader, or null.
  static const std::shared_ptr<engine::AsyncOperation>& UnloadSceneOperation() {
    return unloadSceneOperation_;
  }
  /// Back to the state of a fresh process (tests only).
  static void resetForTests();

  void onCreate() override;
  /// Only `newValue` counts: it names the level to go to.
  void OnValueChanged(const std::int32_t& oldValue, const std::int32_t& newValue) override;

  /// Goes to level `number` as a change of the index to it would, also when the index already
  /// holds it (a replay from the map).
  void LoadLevel(std::int32_t number) { OnValueChanged(number, number); }

  /// Waits for the gate, then starts the additive load of `scene` and follows it.
  engine::Routine LoadScene(std::string scene);
  /// Writes the progress and the gate into the load each frame; once it is done and activated,
  /// unloads the loader's own scene and waits for that.
  engine::Routine WaitForLoadOperation();

  /// Whether this loader, or any loader's load or unload, is under way (changes are dropped).
  bool busy() const;

 private:
  /// Where the loader is, for error lines.
  std::string where() const;
  /// Starts `LoadScene(scene)`, or logs why it cannot (`field` names the list entry).
  void startLoading(const std::string& scene, const std::string& field);

  engine::Ref<common::variables::BoolVariable> _levelLoadedSinceGameLaunch;
  common::variables::BoolReference _allowSceneActivation;
  engine::Ref<common::variables::FloatVariable> _progress;
  std::vector<std::string> _levelScenes;
  std::vector<std::string> _randomLevelScenes;
  /// When set, the two lists come from the game's level list instead.
  engine::Ref<level_management::LevelList> _levelList;
  engine::RoutineHandle _waitForSceneActivationRoutine;

  static inline std::shared_ptr<engine::AsyncOperation> loadSceneOperation_;
  static inline std::shared_ptr<engine::AsyncOperation> unloadSceneOperation_;
};

}  // namespace project
