/*
 * Passes the address to SDL and, on failure, copies SDL's error text out.
 */
#include "engine/platform/url_opener.hpp"

#include <SDL2/SDL_error.h>
#include <SDL2/SDL_misc.h>

namespace engine::platform {

bool openUrl(const std::string& url, std::string& error) {
  if (SDL_OpenURL(url.c_str()) == 0) return true;
  error = SDL_GetError();
  return false;
}

}  // namespace engine::platform
