/// Where the game's content is when no --content-dir is given, and the names of its scenes.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

/// The folders that may hold the content, in the order they are tried, for an executable in
/// `exeDir`: `content` beside it (a build tree links it there), then `../share/slash/content`
/// (where `cmake --install` puts it).
std::vector<std::filesystem::path> contentCandidates(const std::filesystem::path& exeDir);

/// The first of `contentCandidates(exeDir)` with a build.json, or nullopt.
std::optional<std::filesystem::path> findContentDir(const std::filesystem::path& exeDir);

/// The line for a run that found no content: where it looked, and what to do.
std::string contentNotFound(const std::filesystem::path& exeDir);

/// The folder of the running executable, or empty when the system cannot tell.
std::filesystem::path executableDir();

/// The scenes `--scene` can start: build.json's list in its order, then the other
/// scenes/NAME.scene.json files by name. Empty when the folder has neither.
std::vector<std::string> sceneNames(const std::filesystem::path& contentDir);

}  // namespace app
