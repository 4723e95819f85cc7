#include "engine/prefs/preferences.hpp"

#include <SDL.h>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"

namespace engine {
namespace {

std::string userDataFolder() {
  char* path = SDL_GetPrefPath("velloro", "slash");
  if (!path) {
    Log::error(std::string("cannot find the user's data folder (") + SDL_GetError() +
               "); preferences are kept in memory and will not be saved this run");
    return {};
  }
  std::string folder = path;
  SDL_free(path);
  return folder;
}

}  // namespace

Preferences::Preferences(Application& app)
    : Subsystem(app),
      dataDir_(app.config().dataDir.empty() ? userDataFolder() : app.config().dataDir),
      database_(std::make_unique<PrefsDatabase>(dataDir_)),
      plain_(std::make_unique<PreferenceStore>(*database_)),
      obscured_(std::make_unique<ObscuredPreferenceStore>(
          *database_, database_->persistent() ? dataDir_ : std::string())) {}

Preferences::~Preferences() = default;

}  // namespace engine
