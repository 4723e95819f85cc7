/*
 * Writes level reports as rows through the preferences' database, which it borrows and does not
 * own. The constructor tries once to open the report table, and `database_` stays null unless
 * every step succeeds. `store` relies on that pointer alone to decide whether to write.
 */
#include "game/services/analytics_store.hpp"

#include <chrono>
#include <ctime>
#include <filesystem>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/prefs/preferences.hpp"
#include "engine/prefs/prefs_database.hpp"
#include "game/services/game_infos.hpp"

namespace velloro_sdk {
namespace {

// Wall-clock time of a report, UTC, ISO 8601 to the second.
std::string utcNow() {
  const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  gmtime_r(&t, &tm);
  char text[32];
  // The text has a fixed width of 20 characters, such as "2024-01-31T09:05:07Z", so it fits the
  // buffer and sorts as text in time order.
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return text;
}

}  // namespace

AnalyticsStore::AnalyticsStore(engine::Application& app) : Subsystem(app) {
  open();
}

AnalyticsStore::~AnalyticsStore() = default;

void AnalyticsStore::open() {
  // Checked first, so that with analytics off this method neither asks for the preferences nor
  // opens their database.
  if (!GameInfos::loadFromContent(app().config().contentDir).analyticsEnabled) return;
  auto& prefs = app().subsystem<engine::Preferences>();
  if (prefs.dataDir().empty()) return;  // no data folder: the preferences already said so
  engine::PrefsDatabase& database = prefs.database();
  const std::string path =
      (std::filesystem::path(prefs.dataDir()) / engine::PrefsDatabase::kFileName).string();
  if (!database.persistent()) {
    engine::Log::error(path + ": analytics reports not kept: the preferences are kept in memory");
    return;
  }
  std::string error;
  if (!database.openReports(error)) {
    engine::Log::error(path + ": analytics reports not kept: " + error);
    return;
  }
  // Set only after the table has opened; after any earlier return, `store` gives false without
  // logging again for each report.
  database_ = &database;
  file_ = database.file();
}

bool AnalyticsStore::store(const AnalyticsReport& report) {
  if (!database_) return false;
  const std::string time = utcNow();
  engine::PrefsDatabase::Report row;
  row.time = time;
  row.event = report.event;
  row.levelName = report.levelName;
  row.levelNumber = report.levelNumber;
  row.secondsSinceStart = report.secondsSinceStart;
  row.value = report.value;
  row.total = report.total;
  std::string error;
  if (database_->appendReport(row, error)) return true;
  // A failed write leaves `database_` set, so the next report is tried afresh.
  engine::Log::error(file_ + ": analytics report " + report.event + " of " + report.levelName +
                     " dropped: " + error);
  return false;
}

}  // namespace velloro_sdk
