// What the fuzz targets share: a quiet application over the shipped content, saving into a
// folder of its own.
#pragma once

#include <memory>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "game/game_types.hpp"
#include "support/paths.hpp"
#include "support/temp_dir.hpp"

namespace fuzz {

/// The application every input of this process runs in (made on first use).
inline engine::Application& application() {
  // The folder outlives the application (statics go in reverse order) and leaves with the process.
  static const testsupport::TempDir folder("fuzz");
  static std::unique_ptr<engine::Application> app = [] {
    project::registerGameTypes();
    engine::Log::setEcho(false);  // every input logs its errors; a run would print nothing else
    engine::ApplicationConfig config;
    config.contentDir = testsupport::contentDir();
    config.dataDir = folder.string();
    return std::make_unique<engine::Application>(config);
  }();
  return *app;
}

}  // namespace fuzz
