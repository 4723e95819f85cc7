/// Unloads the scene that holds it when an authored event asks.
#pragma once

#include <memory>

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/component.hpp"
#include "engine/core/scene_manager.hpp"

namespace project {

class SceneUnloader final : public engine::Component {
 public:
  static void reflect(engine::TypeInfo<SceneUnloader>& t);

  /// Starts the unload of this component's scene; does nothing while its last unload runs.
  void UnloadScene();

  /// The unload this component started last, or null.
  const std::shared_ptr<engine::AsyncOperation>& unloadOperation() const {
    return _unloadOperation;
  }

 private:
  std::shared_ptr<engine::AsyncOperation> _unloadOperation;
};

}  // namespace project
