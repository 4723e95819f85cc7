/// Makes sure that the scenes its scene depends on are loaded, each once however many ask.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/scene_manager.hpp"
#include "game/variables/float_variable.hpp"

namespace project {

/// Each time it is enabled it goes through `_requiredScenes` in order and starts an additive
/// load of every one that is neither loaded nor being loaded by any dependency manager of the
/// process; `_loadProgress[i]`, where it exists, follows the load of `_requiredScenes[i]` that
/// this manager started, up to 1.
class SceneDependencyManager final : public engine::Component {
 public:
  static void reflect(engine::TypeInfo<SceneDependencyManager>& t);

  /// Every load started by any dependency manager, by scene name (lasts the whole process).
  static const std::map<std::string, std::shared_ptr<engine::AsyncOperation>>& loadingOperations() {
    return _loadingOperations;
  }
  /// Back to the state of a fresh process (tests only).
  static void resetForTests() { _loadingOperations.clear(); }

  void onEnable() override;

 private:
  /// Writes the load's progress into `progress` at the end of every frame, up to 1.
  engine::Routine ReportProgress(std::shared_ptr<engine::AsyncOperation> load,
                                 engine::Ref<common::variables::FloatVariable> progress);

  std::vector<std::string> _requiredScenes;
  std::vector<engine::Ref<common::variables::FloatVariable>> _loadProgress;

  static inline std::map<std::string, std::shared_ptr<engine::AsyncOperation>> _loadingOperations;
};

}  // namespace project
