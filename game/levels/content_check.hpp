/// What `--check-content` asks of the game's own files beyond loading each one.
#pragma once

#include <cstddef>

namespace engine {
class Application;
}

namespace project::level_management {

/// Checks, from the game flow's template (prefabs/game_flow): the level list's chapters name
/// scenes that exist and are in the build list, no level is listed twice, each chapter has a
/// level, each chapter's chat is a built scene whose dialogue compiles, and every skin in the
/// skin list has its player and preview templates. Each fault is one error line naming the file
/// and the field; returns how many. Expects the build list to be installed.
std::size_t checkGameContent(engine::Application& app);

}  // namespace project::level_management
