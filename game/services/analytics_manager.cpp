/*
 * Hands out one `Level` per level text and turns each call on it into an `AnalyticsReport`. The
 * handles share the manager's `AnalyticsReports`, which supplies the clock and passes the finished
 * report to the running application's store. A level's start time links its calls:
 * `ProgressionStart` and `Reset` set it, and the other reports measure from it.
 */
#include "game/services/analytics_manager.hpp"

#include <algorithm>
#include <string>

#include "engine/core/application.hpp"
#include "game/services/analytics_store.hpp"

namespace velloro_sdk {

ILevel& AnalyticsManager::GetLevel(int levelNumber) {
  return GetLevel(std::to_string(levelNumber));
}

// The match is on the exact text, so 7 and "7" share a handle while "07" gets its own. Handles are
// held by pointer, so references already given out survive growth of the vector.
ILevel& AnalyticsManager::GetLevel(std::string_view levelName) {
  for (auto& level : levels_)
    if (level->LevelNumber() == levelName) return *level;
  levels_.push_back(std::make_unique<Level>(std::string(levelName), reports_));
  return *levels_.back();
}

AnalyticsManager& Analytics() {
  static AnalyticsManager manager;
  return manager;
}

void AnalyticsReports::report(const AnalyticsReport& report) {
  if (engine::Application* app = engine::Application::currentOrNull())
    app->subsystem<AnalyticsStore>().store(report);
}

double AnalyticsReports::now() const {
  engine::Application* app = engine::Application::currentOrNull();
  return app ? app->time().realtimeSinceStartup() : 0.0;
}

// The name is built from `levelNumber_`, as `levelText` has been moved from by then;
// `levelNumber_` must therefore be declared before `levelName_`.
Level::Level(std::string levelText, AnalyticsReports& reports)
    : levelNumber_(std::move(levelText)), levelName_(FormatName(levelNumber_)), reports_(reports) {}

// Pads purely numeric text to four digits: "7" gives "Level_0007", "12345" stays "Level_12345",
// and "boss" or "-3" is only prefixed.
std::string Level::FormatName(std::string_view levelText) {
  std::string text(levelText);
  const bool digits = !text.empty() && std::all_of(text.begin(), text.end(),
                                                   [](char c) { return c >= '0' && c <= '9'; });
  if (digits && text.size() < 4) text.insert(0, 4 - text.size(), '0');
  return "Level_" + text;
}

Level& Level::report(std::string_view event, const double* value, const double* total) {
  AnalyticsReport r;
  r.event = std::string(event);
  r.levelName = levelName_;
  r.levelNumber = levelNumber_;
  // A negative start time means not started. The clamp covers a clock that reads lower than at the
  // start, as when no application is left and `now()` gives 0.
  r.secondsSinceStart = startTime_ < 0 ? 0.0 : std::max(0.0, reports_.now() - startTime_);
  // A null pointer leaves the field unset, which keeps a score of 0 distinct from no score.
  if (value) r.value = *value;
  if (total) r.total = *total;
  reports_.report(r);
  return *this;
}

Level& Level::ProgressionStart() {
  startTime_ = reports_.now();
  return report("ProgressionStart");
}
Level& Level::ProgressionComplete() {
  return report("ProgressionComplete");
}
Level& Level::ProgressionFailed() {
  return report("ProgressionFailed");
}
Level& Level::PostTime() {
  return report("PostTime");
}
Level& Level::Score(int score) {
  const double v = score;
  return report("Score", &v);
}
Level& Level::Progression(int percentage) {
  const double v = percentage;
  return report("Progression", &v);
}
Level& Level::EarnMoney(int earnedValue, int totalValue) {
  const double v = earnedValue;
  const double total = totalValue;
  return report("EarnMoney", &v, &total);
}
// Reports before restarting the clock, so the row carries the time of the attempt that ends:
// started at 10 and reset at 25, it says 15, and a report at 30 then says 5.
Level& Level::Reset() {
  report("Reset");
  startTime_ = reports_.now();
  return *this;
}
Level& Level::Skip() {
  return report("Skip");
}
Level& Level::CustomEvent(const std::string& eventName) {
  return report(eventName);
}
Level& Level::CustomEvent(const std::string& eventName, float eventValue) {
  const double v = eventValue;
  return report(eventName, &v);
}

}  // namespace velloro_sdk
