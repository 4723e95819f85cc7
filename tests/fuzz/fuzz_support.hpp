// What the fuzz targets share: a quiet application over the shipped content, saving into a
// folder of its own.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "game/game_types.hpp"

namespace fuzz {

/// The application every input of this process runs in (made on first use).
inline engine::Application& application() {
  static std::unique_ptr<engine::Application> app = [] {
    project::registerGameTypes();
    engine::Log::setEcho(false);  // every input logs its errors; a run would print nothing else
    std::string folder = (std::filesystem::temp_directory_path() / "slash-fuzz-XXXXXX").string();
    engine::ApplicationConfig config;
    config.contentDir = SLASH_SOURCE_DIR "/content";
    if (const char* made = mkdtemp(folder.data())) config.dataDir = made;
    return std::make_unique<engine::Application>(config);
  }();
  return *app;
}

}  // namespace fuzz
