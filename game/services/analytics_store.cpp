#include "game/services/analytics_store.hpp"

#include <sqlite3.h>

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
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return text;
}

}  // namespace

AnalyticsStore::AnalyticsStore(engine::Application& app) : Subsystem(app) {
  open();
}

AnalyticsStore::~AnalyticsStore() {
  close();
}

void AnalyticsStore::open() {
  if (!GameInfos::loadFromContent(app().config().contentDir).analyticsEnabled) return;
  // The same folder resolution as the preference stores: dataDir, else the user's data folder.
  const std::string& dir = app().subsystem<engine::Preferences>().dataDir();
  if (dir.empty()) return;  // no data folder: the preferences already said so
  const std::string path = (std::filesystem::path(dir) / engine::PrefsDatabase::kFileName).string();
  auto fail = [&](const std::string& what) {
    engine::Log::error(path + ": analytics reports not kept: " + what);
    close();
  };
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK)
    return fail(db_ ? sqlite3_errmsg(db_) : "cannot open");
  // Never wait on a lock held by the preference connection: a report is not worth a stall.
  sqlite3_busy_timeout(db_, 0);
  // No fsync per report (the file is in WAL mode); a report lost to a power cut costs nothing.
  sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
  const char* schema =
      "CREATE TABLE IF NOT EXISTS analytics_reports ("
      " id INTEGER PRIMARY KEY AUTOINCREMENT, time TEXT NOT NULL, event TEXT NOT NULL,"
      " level_name TEXT NOT NULL, level_number TEXT NOT NULL,"
      " seconds_since_start REAL NOT NULL, value REAL, total REAL)";
  if (sqlite3_exec(db_, schema, nullptr, nullptr, nullptr) != SQLITE_OK)
    return fail(sqlite3_errmsg(db_));
  const char* insert =
      "INSERT INTO analytics_reports (time, event, level_name, level_number,"
      " seconds_since_start, value, total) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)";
  if (sqlite3_prepare_v2(db_, insert, -1, &insert_, nullptr) != SQLITE_OK)
    return fail(sqlite3_errmsg(db_));
  file_ = path;
}

void AnalyticsStore::close() {
  sqlite3_finalize(insert_);
  insert_ = nullptr;
  sqlite3_close(db_);
  db_ = nullptr;
  file_.clear();
}

bool AnalyticsStore::store(const AnalyticsReport& report) {
  if (!insert_) return false;
  const std::string time = utcNow();
  sqlite3_reset(insert_);
  sqlite3_clear_bindings(insert_);
  sqlite3_bind_text(insert_, 1, time.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(insert_, 2, report.event.data(), static_cast<int>(report.event.size()),
                    SQLITE_TRANSIENT);
  sqlite3_bind_text(insert_, 3, report.levelName.data(), static_cast<int>(report.levelName.size()),
                    SQLITE_TRANSIENT);
  sqlite3_bind_text(insert_, 4, report.levelNumber.data(),
                    static_cast<int>(report.levelNumber.size()), SQLITE_TRANSIENT);
  sqlite3_bind_double(insert_, 5, report.secondsSinceStart);
  if (report.value) sqlite3_bind_double(insert_, 6, *report.value);
  if (report.total) sqlite3_bind_double(insert_, 7, *report.total);
  const int rc = sqlite3_step(insert_);
  sqlite3_reset(insert_);
  if (rc == SQLITE_DONE) return true;
  engine::Log::error(file_ + ": analytics report " + report.event + " of " + report.levelName +
                     " dropped: " + sqlite3_errmsg(db_));
  return false;
}

}  // namespace velloro_sdk
