/// Where level reports go: the local provider, a table in the game's data file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velloro_sdk {

/// One report as it reaches the provider.
struct AnalyticsReport {
  std::string event;             ///< "ProgressionStart", "Score", a custom event's name...
  std::string levelName;         ///< "Level_0001"
  std::string levelNumber;       ///< "1"
  double secondsSinceStart = 0;  ///< real seconds since the level's latest start; 0 before it
  std::optional<double> value;   ///< the report's number (score, percentage...), if it has one
  std::optional<double> total;   ///< a second number (the money total of EarnMoney)
};

/// The internal manager the handles report to. It hands each report to the local provider of the
/// live application (`AnalyticsStore`) and, with none alive, drops it.
class AnalyticsReports {
 public:
  void report(const AnalyticsReport& report);
  /// Real seconds since start of the live application (0 when there is none).
  double now() const;
};

}  // namespace velloro_sdk
