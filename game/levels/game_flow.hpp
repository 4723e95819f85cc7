/// The game's screens and the way between them: home, level map, levels, chats and the shop,
/// behind a short fade, with the player's progress kept in the preference store.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"

namespace engine {
class Application;
class Scene;
class SceneObject;
class Template;
}  // namespace engine
namespace engine::widgets {
class Image;
}
namespace common::variables {
class BoolVariable;
class IntVariable;
}  // namespace common::variables
namespace project {
class SkinVariable;
}

namespace project::level_management {

class LevelList;

/// Lives in the persistent scene from start-up on; every screen reaches it through `current()`.
/// Levels load through a level loader placed in the scene being left (it unloads that scene
/// once the level is active); other screens swap in with the scene utilities. Both happen behind
/// the fade, with activation held until the screen is black, so no frame shows a half-built
/// scene. The back key goes one screen back, pauses a level, and quits from the home screen.
class GameFlow final : public engine::Component {
 public:
  enum class Screen { None, Home, Map, Shop, Chat, Level, Other };

  static void reflect(engine::TypeInfo<GameFlow>& t);
  /// The flow of the running game, or null (tests and tools that load scenes directly).
  static GameFlow* current();
  /// Makes the flow from `prefabs/game_flow` in the persistent scene, once; null (logged) when
  /// the template is missing.
  static GameFlow* install(engine::Application& app);

  // Screens (targets of the screens' buttons).
  void Play();
  void OpenLevelMap();
  void OpenShop();
  void OpenSettings();
  void CloseSettings();
  void GoHome();
  void Back();
  void Quit();
  void PlayLevel(std::int32_t number);
  void NextLevel();
  void RestartLevel();
  /// The end of a chat: on to the next chapter's first level, or home after a replay.
  void ChatFinished();
  void ReplayChat(std::int32_t chapter);
  /// Forgets levels won, coins, skins bought and chat outcomes; settings stay.
  void ResetProgress();

  Screen screen() const;
  bool busy() const { return busy_; }
  bool settingsOpen() const;
  const LevelList* levels() const { return levelList.get(); }
  /// The level being played (counted from 1), or 0 when the active scene is no level.
  int currentLevel() const;
  /// The level number of `scene` (0 when it is no level): what its HUD, hints and reports use,
  /// also on its first frames, while the screen it replaces is still loaded.
  int levelNumberOf(const engine::Scene& scene) const;
  /// Levels won in order: level n is won when n <= levelsWon().
  int levelsWon() const;
  /// The level Play goes to: the one left mid-way last time, else the first not yet won.
  int playTarget() const;
  /// A level left unfinished when the game last closed (0: none).
  int resumeLevel() const;
  /// Whether the chat of `chapter` (from 0) was played to its end, and how many were.
  bool chatPlayed(int chapter) const;
  int chatsPlayed() const;
  bool isUnlocked(int number) const { return number >= 1 && number <= levelsWon() + 1; }
  static constexpr int kLevelsPerStarStore = 15;

  /// Coins for a kill within a touch's combo (the first slash of a touch has combo 1).
  int coinsForKill(int combo) const;
  /// Records the win of the current level with its `stars` (the best stay kept) and returns its
  /// coins: more for a first win, and a bonus for each star better than the level's best.
  int levelWon(int stars = 1);
  /// The best stars earned in level `number` (0 when never won or not kept).
  int levelStars(int number) const;
  /// Stars of all levels together.
  int totalStars() const;
  /// Records that the current level was left for good (lost, or home): no resume.
  void levelEnded();
  /// Marks where a skin or chat reward came from, for the shop's back button.
  void setShopReturnsToNextLevel(bool next) { shopToNextLevel_ = next; }

  void onCreate() override;
  void onFrameTick() override;
  void onDestroy() override;

 private:
  /// Fades out, runs `start` (which begins the scene change), waits for the scene that is left
  /// to go and a new one to be active, then fades in.
  engine::Routine transition(std::function<void()> start);
  /// The store that keeps level `number`'s stars and their bit offset in it; null when none.
  common::variables::IntVariable* starsStoreOf(int number, int& shift) const;
  void go(std::string scene);
  void startLevel(int number);
  bool fadeTo(float alpha, float seconds);
  engine::Scene* transientScene() const;
  std::string activeName() const;

  engine::Ref<LevelList> levelList;
  engine::Ref<common::variables::IntVariable> levelIndex;
  engine::Ref<common::variables::BoolVariable> allowActivation;
  engine::Ref<common::variables::IntVariable> levelsWonStore;
  engine::Ref<common::variables::IntVariable> resumeLevelStore;
  engine::Ref<common::variables::IntVariable> chatGiftStore;
  /// The best stars per level, two bits per level, `kLevelsPerStarStore` levels per entry.
  std::vector<engine::Ref<common::variables::IntVariable>> starsStores;
  engine::Ref<common::variables::IntVariable> coins;
  engine::Ref<SkinVariable> skins;
  engine::Ref<common::variables::BoolVariable> chatOutcome;
  engine::Ref<engine::Template> levelLoaderPrefab;
  engine::Ref<engine::widgets::Image> fade;
  engine::Ref<engine::SceneObject> settingsPanel;
  std::string homeScene = "home";
  std::string mapScene = "level_map";
  std::string shopScene = "shop";
  std::int32_t coinsPerKill = 2;
  std::int32_t coinsPerComboStep = 1;
  std::int32_t firstWinCoins = 20;
  std::int32_t replayWinCoins = 5;
  std::int32_t chatGiftCoins = 50;
  std::int32_t coinsPerNewStar = 10;
  float fadeSeconds = 0.18f;

  bool busy_ = false;
  bool shopToNextLevel_ = false;
  bool replayingChat_ = false;
  std::int32_t chatLevel_ = 0;
  std::int32_t lastLevel_ = 0;  // the level whose chapter the running chat ends
};

}  // namespace project::level_management
