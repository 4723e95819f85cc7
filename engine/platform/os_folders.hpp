/// The folders the operating system gives the game: the user's data folder and the executable's.
#pragma once

#include <string>

namespace engine::platform {

/// The user's data folder for the game (created when missing), ending with a separator. Empty,
/// with `error` saying why, when the system has none to give.
std::string userDataFolder(std::string& error);

/// The folder of the running executable, or empty when the system cannot tell.
std::string executableFolder();

}  // namespace engine::platform
