/// A bot that plays a level with the Tactical input (or draws straight paths with the
/// Consecutive one): it drives the primary pointer in screen pixels through `engine::Input`, like
/// a finger would, and clicks the continue button after the win.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/random.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/vector.hpp"
#include "game/bot/bot_aim.hpp"

namespace engine {
class Application;
class Scene;
namespace widgets {
class Button;
}
}  // namespace engine

namespace project {
class EnemyController;
class GameManager;
class PlayerController;
class PlayerInput;
namespace ui {
class UIManager;
}
}  // namespace project

namespace project::bot {

struct LevelBotConfig {
  std::uint32_t seed = 0x5eed;
  double roomTransitionWait = 2.3;  ///< game seconds to keep still after the room index changes
  double stuckSeconds = 8;          ///< game seconds without a kill before trying other angles
  float overshoot = 1.5f;           ///< world units a slash runs on past its target
  float minSlashSpeed = 12;         ///< slower dashes are only for moving into position
  float standoff = 1.8f;            ///< distance from a guarded enemy to dash in from
  bool clickContinue = true;        ///< after a win; a bot of the whole game decides itself
};

/// What the bot did in the current level.
struct LevelBotStats {
  int dashes = 0;
  int slashes = 0;
  int enemiesKilled = 0;
  /// When each kill was seen, in unscaled seconds of the run (as an --audio-dump counts them).
  std::vector<double> killTimes;
};

/// Call `beforeFrame` before each `Application::step`: it reads the game and sets where the
/// pointer is for that frame. It keeps Refs only, so scenes may come and go under it.
class LevelBot {
 public:
  explicit LevelBot(engine::Application& app, LevelBotConfig config = {});
  ~LevelBot();
  LevelBot(const LevelBot&) = delete;
  LevelBot& operator=(const LevelBot&) = delete;

  /// Decides the pointer of the coming frame.
  void beforeFrame();

  const LevelBotStats& stats() const { return stats_; }
  /// Starts counting a new level.
  void resetStats() { stats_ = {}; }
  /// True once the level of the current scene is won (the level flow says so, or the HUD shows
  /// the game-over panel).
  bool levelWon() const;
  /// The level is lost (out of hearts or time); the lose panel follows after a beat.
  bool levelLost() const;
  /// The level's rules and result; null before the level is found.
  const GameManager* game() const { return game_.get(); }
  /// What holds the level up, for a report: the room and its enemies left.
  std::string situation() const;
  /// Clicks on the continue button so far (pointer presses released over it).
  int continueClicks() const { return continueClicks_; }

 private:
  struct PointerStep {
    engine::Vec2 world;  ///< playfield point, turned into pixels when the step plays
    engine::Vec2 pixel;  ///< used when `inPixels`
    bool inPixels = false;
    bool pressed = false;
    bool endsDash = false;   ///< the release of a dash
    bool endsClick = false;  ///< the release of a click on the continue button
  };

  void findScene();
  void forgetScene();
  void countProgress();
  void playStep();
  bool clickContinue();
  bool planDash();
  /// A hazard close by: a dash to the free spot farthest from every hazard. False when none is
  /// near or no spot is free.
  bool evadeHazard();
  /// Whether a hazard lies on the straight dash of `length` from `from` along `dir`.
  bool hazardAlong(engine::Vec2 from, engine::Vec2 dir, float length) const;
  void queueDash(engine::Vec2 dir, float speed);
  /// The dash of the Consecutive input: a straight path drawn over a few frames, on the screen.
  void queueStroke(const PlayerInput& input, engine::Vec2 dir, float speed);
  EnemyController* pickTarget() const;
  /// Where to move first on the way around walls to a point that sees `target` from a side it
  /// can be slashed from; nothing when no such way exists in the view.
  std::optional<engine::Vec2> firstLegAround(const engine::Camera& camera, engine::Vec2 p,
                                             const Target& target) const;
  /// Where to press for a dash of the player at `player`: on it, beside any HUD button there.
  engine::Vec2 pressPoint(engine::Vec2 player) const;
  /// Whether a wall, prop or (with `hazardsBlock`) hazard stands in the way of the player from
  /// `from` to `to`.
  bool wallBetween(engine::Vec2 from, engine::Vec2 to, bool hazardsBlock = true) const;
  std::vector<EnemyController*> roomEnemies() const;
  double now() const;

  engine::Application& app_;
  LevelBotConfig config_;
  engine::Random random_;
  LevelBotStats stats_;

  const engine::Scene* scene_ = nullptr;
  bool hadGame_ = false;
  engine::Ref<PlayerController> player_;
  engine::Ref<GameManager> game_;
  engine::Ref<ui::UIManager> ui_;

  std::deque<PointerStep> steps_;
  engine::Vec2 lastPixel_;
  bool pressed_ = false;

  // The dash in flight.
  bool dashing_ = false;
  bool sawSlash_ = false;
  double dashStart_ = 0;
  engine::Ref<EnemyController> dashTarget_;
  bool dashThrough_ = false;

  std::int32_t roomInd_ = -1;
  double stillUntil_ = 0;
  double lastKill_ = 0;
  double nextClick_ = 0;
  int continueClicks_ = 0;
  std::int32_t lastCombo_ = 0;
  std::vector<engine::Ref<EnemyController>> alive_;
  // Dashes through an enemy that left it alive, and those of them that touched it.
  std::unordered_map<const EnemyController*, int> misses_;
};

}  // namespace project::bot
