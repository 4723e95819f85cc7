/// The publisher layer's analytics facade, reached through `velloro_sdk::Analytics()`.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/services/analytics_reports.hpp"
#include "game/services/level.hpp"

namespace velloro_sdk {

/// Keeps one handle per level for the whole run; handles stay valid until `Clear`.
class AnalyticsManager {
 public:
  /// The handle of `levelNumber` (made from its decimal text on first use).
  ILevel& GetLevel(int levelNumber);
  /// The handle named by `levelName` (made on first use).
  ILevel& GetLevel(std::string_view levelName);

  /// Forgets every handle. For tests; the game never calls it.
  void Clear() { levels_.clear(); }

 private:
  AnalyticsReports reports_;
  std::vector<std::unique_ptr<Level>> levels_;
};

/// The process-wide facade (the publisher's static `Analytics`).
AnalyticsManager& Analytics();

}  // namespace velloro_sdk
