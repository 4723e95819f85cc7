/// A bot that plays the whole game as a player would: from the home screen through levels, win
/// panels, chats and the shop, pressing the screens' buttons through the real pointer.
#pragma once

#include <cstdint>
#include <deque>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/ref.hpp"
#include "engine/core/vector.hpp"
#include "game/bot/level_bot.hpp"
#include "game/bot/level_runner.hpp"

namespace engine {
class Application;
class Object;
}  // namespace engine
namespace engine::widgets {
class Button;
}

namespace project::bot {

struct GameRunOptions {
  std::optional<int> levels;   ///< levels to win before stopping (lost ones are retried)
  double timeout = 180;        ///< game seconds a level may take before it counts as lost
  double screenTimeout = 120;  ///< unscaled seconds on one screen before the bot gives up (logged)
  LevelBotConfig bot;
};

/// What the bot did outside the levels.
struct GameSummary {
  int chats = 0;                       ///< chats played to their end
  std::vector<std::string> purchases;  ///< skins bought, in order
  std::vector<std::string> screens;    ///< the screens it went through, in order
};

/// Call `beforeFrame` and `afterFrame` around each `Application::step` (or `runHeadless`).
/// Needs the game flow; without one it is done at once.
class GameRunner {
 public:
  GameRunner(engine::Application& app, GameRunOptions options);

  void beforeFrame();
  void afterFrame();
  bool done() const { return done_; }
  void runHeadless(double dt, std::optional<long> maxFrames = std::nullopt);
  /// Reports the level being played, if any, as not won.
  void stop();

  const std::vector<LevelReport>& reports() const { return reports_; }
  const GameSummary& summary() const { return summary_; }
  /// The level reports, then `{"summary": true, "chats": ..., "purchases": [...], "screens":
  /// [...]}`.
  nlohmann::json toJson() const;

 private:
  struct Step {
    engine::Vec2 pixel;
    bool pressed = false;
  };
  /// Queues a press and a release on `button`; false when a press there would not reach it.
  bool click(engine::widgets::Button* button);
  engine::widgets::Button* buttonNamed(const std::string& name) const;
  void playLevel();
  void onHome();
  void onShop();
  void onChat();
  void startLevel();
  void finishLevel(bool won);
  /// A locked skin the balance pays for, if any.
  bool canAffordSkin() const;
  std::string wornSkin() const;
  int balance() const;

  engine::Application& app_;
  GameRunOptions options_;
  LevelBot bot_;
  std::mt19937 random_;
  std::deque<Step> steps_;
  std::vector<LevelReport> reports_;
  GameSummary summary_;
  bool done_ = false;
  bool closingChat_ = false;  // the last level is won; done once its chat is left

  std::string screen_;      // the last screen seen
  double screenSince_ = 0;  // unscaled
  double nextAction_ = 0;   // unscaled: screens are given a moment between presses
  bool inLevel_ = false;
  bool finished_ = false;  // the level in play is reported
  engine::Ref<engine::Object> levelMarker_;
  LevelReport current_;
  double startTime_ = 0;
  std::uint64_t startFrame_ = 0;
  double startWall_ = 0;
  double finishedAt_ = 0;      // unscaled
  bool shopDone_ = false;      // nothing more to buy on this visit
  std::string pendingSelect_;  // a skin bought, to put on next
};

}  // namespace project::bot
