/*
 * Asks SDL for the two folders and copies each answer into a string, because SDL hands back memory
 * that the caller has to release with SDL_free.
 */
#include "engine/platform/os_folders.hpp"

#include <SDL2/SDL_error.h>
#include <SDL2/SDL_filesystem.h>
#include <SDL2/SDL_stdinc.h>

namespace engine::platform {

std::string userDataFolder(std::string& error) {
  char* path = SDL_GetPrefPath("velloro", "slash");
  if (!path) {
    error = SDL_GetError();
    return {};
  }
  std::string folder = path;
  SDL_free(path);
  return folder;
}

std::string executableFolder() {
  char* base = SDL_GetBasePath();
  if (!base) return {};
  std::string folder = base;
  SDL_free(base);
  return folder;
}

}  // namespace engine::platform
