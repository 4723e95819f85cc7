/// Plays levels one after another with the `LevelBot`, following the continue button, and
/// reports each one.
#pragma once

#include <chrono>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/ref.hpp"
#include "game/bot/level_bot.hpp"

namespace engine {
class Application;
class Scene;
}  // namespace engine

namespace project {
class GameManager;
}

namespace project::bot {

struct LevelReport {
  int buildIndex = -1;
  std::string scene;
  bool won = false;
  double gameSeconds = 0;  ///< from the level's first frame to the win (or the give-up)
  int dashes = 0;
  int slashes = 0;
  int enemiesKilled = 0;
  std::vector<double> killTimes;  ///< unscaled seconds of the run, one per kill
  long frames = 0;
  double wallSeconds = 0;
  int level = 0;                    ///< the level's number in the game (0: played as a scene)
  std::optional<int> coins;         ///< the balance after the level (a run of the whole game)
  std::string skin;                 ///< the skin worn in it (a run of the whole game)
  std::string outcome = "playing";  ///< "won", "lost" (hearts or time) or "playing" (given up)
  std::optional<int> hearts;        ///< hearts left at the end (a level with a player)
  int stars = 0;                    ///< stars of a win
};

/// Whether every level played was won in its last attempt (a loss mended by a retry counts
/// as won).
bool everyLevelWon(const std::vector<LevelReport>& reports);
/// Fills `report`'s outcome, hearts and stars from the level's rules (none: left as they are).
void describeOutcome(LevelReport& report, const GameManager* game);

/// Attempts a run may spend per level it is asked to win before it gives up.
inline constexpr int kAttemptsPerLevel = 4;

struct LevelRunOptions {
  std::optional<int> levels;  ///< levels to win; none: on and on
  double timeout = 180;       ///< game seconds a level may take before it counts as lost
  /// Unscaled seconds to wait for the continue button to load the next level after a win;
  /// then the runner loads the next build index itself.
  double continueWait = 15;
  /// The input type played, written before each level: "Tactical" or "Consecutive".
  std::string input = "Tactical";
  LevelBotConfig bot;
};

/// Call `beforeFrame` and `afterFrame` around each `Application::step` (or `runHeadless`).
/// The first level is the active scene when the runner is made. A level not won within the
/// timeout is reported lost and the runner moves on to the next build index.
class LevelRunner {
 public:
  LevelRunner(engine::Application& app, LevelRunOptions options);

  void beforeFrame();
  void afterFrame();
  /// All levels asked for are reported, or there is no level to go on with.
  bool done() const { return done_; }
  /// Steps at `dt` until done, the application quits, or `maxFrames` have run.
  void runHeadless(double dt, std::optional<long> maxFrames = std::nullopt);

  /// Reports the level being played, if any, as not won (the run is ending early).
  void stop();

  const std::vector<LevelReport>& reports() const { return reports_; }
  const LevelBot& bot() const { return bot_; }

  /// The reports as the JSON array that `--report` writes.
  static nlohmann::json toJson(const std::vector<LevelReport>& reports);

 private:
  void startLevel();
  void finishLevel(bool won);
  void loadNext();
  /// Loads build index `index` and plays it; past the build list the run is done.
  void loadIndex(int index);
  bool sceneChanged() const;

  engine::Application& app_;
  LevelRunOptions options_;
  LevelBot bot_;
  std::vector<LevelReport> reports_;
  bool done_ = false;

  const engine::Scene* scene_ = nullptr;
  engine::Ref<engine::Object> levelMarker_;  // an object of the level's scene; gone with it
  LevelReport current_;
  bool finished_ = false;  // reported; waiting for the next level
  double startTime_ = 0;
  std::uint64_t startFrame_ = 0;
  std::chrono::steady_clock::time_point startWall_;
  double finishedAt_ = 0;  // unscaled
};

}  // namespace project::bot
