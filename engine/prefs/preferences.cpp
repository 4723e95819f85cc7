/*
 * Picks the data folder, opens one database in it and builds both stores over that database. The
 * members are built in declaration order, so the database is there before the stores take their
 * rows, and it is destroyed after them.
 */
#include "engine/prefs/preferences.hpp"

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"

namespace engine {
namespace {

std::string dataFolder(const ApplicationConfig& config) {
  if (!config.dataDir.empty()) return config.dataDir;
  // A program that gives no folder at all (a test, a benchmark) keeps its saves to itself.
  if (!config.userDataFolder) return {};
  std::string error;
  std::string folder = config.userDataFolder(error);
  if (folder.empty())
    Log::error("cannot find the user's data folder (" + error +
               "); preferences are kept in memory and will not be saved this run");
  // An empty folder is passed on as it is: `PrefsDatabase` takes it as the request for an
  // in-memory database.
  return folder;
}

}  // namespace

Preferences::Preferences(Application& app)
    : Subsystem(app),
      dataDir_(dataFolder(app.config())),
      database_(std::make_unique<PrefsDatabase>(dataDir_)),
      plain_(std::make_unique<PreferenceStore>(*database_)),
      obscured_(std::make_unique<ObscuredPreferenceStore>(
          *database_, database_->persistent() ? dataDir_ : std::string())) {}

Preferences::~Preferences() = default;

void Preferences::onBackground(bool away) {
  if (away) database_->checkpoint();
}

}  // namespace engine
