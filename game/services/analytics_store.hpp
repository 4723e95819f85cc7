/// The local analytics provider: every level report becomes a row of the game's data file.
#pragma once

#include <string>

#include "engine/core/subsystem.hpp"
#include "game/services/analytics_reports.hpp"

namespace engine {
class PrefsDatabase;
}

namespace velloro_sdk {

/// Created on first use through `app.subsystem<AnalyticsStore>()`. Unless content/publisher.json
/// turns analytics off, keeps the reports in the preference database (prefs.sqlite in the
/// preferences' data folder), in the table `analytics_reports` (time, event, level_name,
/// level_number, seconds_since_start, value, total), so a designer can ask e.g.
///   SELECT level_name, AVG(seconds_since_start) FROM analytics_reports
///   WHERE event = 'ProgressionComplete' GROUP BY level_name;
/// Analytics never stand in the game's way: a write that SQLite refuses (or finds locked) is
/// dropped with one error line, and a file that cannot be used drops every report after one
/// error line. Main thread only.
class AnalyticsStore final : public engine::Subsystem {
 public:
  static constexpr engine::SubsystemOrder kOrder = engine::SubsystemOrder::Game;
  static constexpr const char* kTable = "analytics_reports";

  explicit AnalyticsStore(engine::Application& app);
  ~AnalyticsStore() override;

  /// Appends one row; false when it was not stored.
  bool store(const AnalyticsReport& report);
  /// The database file, or empty when reports are not kept.
  const std::string& file() const { return file_; }

 private:
  void open();

  std::string file_;
  engine::PrefsDatabase* database_ = nullptr;  // the preferences', used while the app runs
};

}  // namespace velloro_sdk
