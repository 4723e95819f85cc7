/// The publisher layer's analytics handle of one level.
#pragma once

#include <string>
#include <string_view>

namespace velloro_sdk {

class AnalyticsReports;

/// The reports the game can make about one level; each returns the handle for chaining.
class ILevel {
 public:
  virtual ~ILevel() = default;
  virtual ILevel& ProgressionStart() = 0;
  virtual ILevel& ProgressionComplete() = 0;
  virtual ILevel& ProgressionFailed() = 0;
  virtual ILevel& PostTime() = 0;
  virtual ILevel& Score(int score) = 0;
  virtual ILevel& Progression(int percentage) = 0;
  virtual ILevel& EarnMoney(int earnedValue, int totalValue) = 0;
  virtual ILevel& Reset() = 0;
  virtual ILevel& Skip() = 0;
  virtual ILevel& CustomEvent(const std::string& eventName) = 0;
  virtual ILevel& CustomEvent(const std::string& eventName, float eventValue) = 0;
};

/// Made by `AnalyticsManager::GetLevel`, which owns it for the run.
class Level final : public ILevel {
 public:
  /// `levelText` is kept as `LevelNumber`; the name is "Level_" + the text, which is left-padded
  /// with zeros to four characters when it is all decimal digits.
  Level(std::string levelText, AnalyticsReports& reports);

  /// "Level_0007" for 7, "Level_12345" for 12345, "Level_boss" for boss.
  static std::string FormatName(std::string_view levelText);

  const std::string& LevelNumber() const { return levelNumber_; }
  const std::string& LevelName() const { return levelName_; }
  /// Real seconds since start at the latest `ProgressionStart`, or -1 before the first.
  double StartTime() const { return startTime_; }

  Level& ProgressionStart() override;
  Level& ProgressionComplete() override;
  Level& ProgressionFailed() override;
  Level& PostTime() override;
  Level& Score(int score) override;
  Level& Progression(int percentage) override;
  Level& EarnMoney(int earnedValue, int totalValue) override;
  Level& Reset() override;
  Level& Skip() override;
  Level& CustomEvent(const std::string& eventName) override;
  Level& CustomEvent(const std::string& eventName, float eventValue) override;

 private:
  Level& report(std::string_view event, const double* value = nullptr,
                const double* total = nullptr);

  std::string levelNumber_;
  std::string levelName_;
  double startTime_ = -1;
  AnalyticsReports& reports_;
};

}  // namespace velloro_sdk
