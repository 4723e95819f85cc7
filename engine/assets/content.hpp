/// Connects the runtime to content/: the asset database, the build list and scene files, and the
/// checker that loads everything.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/scene_manager.hpp"
#include "engine/core/subsystem.hpp"

namespace engine {

/// Reads scenes from content/scenes/NAME.scene.json.
class ContentScenes final : public Subsystem, public SceneSource {
 public:
  static constexpr SubsystemOrder kOrder = SubsystemOrder::Content;
  explicit ContentScenes(Application& app);
  ~ContentScenes() override;
  std::unique_ptr<PreparedScene> prepare(std::string_view name) override;
};

/// Runs `installer` from every later `installContent` (and so `checkContent`), once the asset
/// database exists and before the build list is read. Modules with content files of their own
/// (the physics layers in content/physics.json) register one at start-up, from a static
/// initialiser.
void addContentInstaller(std::function<void(Application&)> installer);

/// Makes the application read its assets and scenes from its content folder and takes the build
/// list from content/build.json ({"scenes": ["name", ...]}). False (after error lines) when the
/// build list cannot be read.
bool installContent(Application& app);

/// Loads every file under the content folder (build list, assets, templates, scenes) and returns
/// the number of errors logged while doing so.
std::size_t checkContent(Application& app);

}  // namespace engine
