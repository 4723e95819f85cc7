/// The level's heads-up display: level number and progress, combo popups, the room-cleared
/// punch, the game-over panel and the level buttons.
#pragma once

#include <cstdint>
#include <string>

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/vector.hpp"

namespace engine {
class SceneObject;
class Template;
class Transform;
}  // namespace engine
namespace engine::widgets {
class Button;
class CanvasGroup;
class Image;
class Slider;
class TextLabel;
}  // namespace engine::widgets
namespace common::feedbacks::haptics {
class HapticEvent;
}

namespace project {
class DooberParticleSystem;
class EnemyManager;
class GameManager;
class HitStop;
class PlayerInput;
class ScreenShake;
}  // namespace project

namespace project::ui {

/// On the HUD's root. The widgets are authored references; a missing one is reported once when
/// the HUD loads and its part of the HUD is skipped.
class UIManager final : public engine::Component {
 public:
  static void reflect(engine::TypeInfo<UIManager>& t);

  /// Counts one more slash of the current touch and returns the count (1 for the first). From
  /// the second slash on a popup "xN" rises over `enemyPos` and removes itself after 0.875 s.
  std::int32_t didSlash(engine::Vec3 enemyPos);
  std::int32_t comboCount() const { return comboCount_; }
  /// The room-cleared punch: freeze, shake, heavy haptic and a white flash.
  void clearedRoom();
  /// Opens the game-over panel; its continue button takes clicks once the panel has faded in.
  void gameOver();
  /// Reloads the current level.
  void restartLevel();
  /// Loads the next level of the build list; past the last one, a random other level.
  void progressLevel();
  /// Switches the player to the next input type and shows its name on the input button.
  void swapInput();
  /// A kill of the current touch's combo: its coins join the level's purse (paid at the win).
  void enemyKilled(std::int32_t combo);
  /// Coins earned by kills in this level so far.
  std::int32_t levelCoins() const { return levelCoins_; }
  std::int32_t kills() const { return kills_; }
  std::int32_t bestCombo() const { return bestCombo_; }
  /// `count` filled hearts of `max` (the HUD's hearts), and `count` of 3 stars, as label text.
  static std::string heartsText(int count, int max);
  static std::string starsText(int count);
  /// The boss caption: one diamond per armour piece left, or the call to strike.
  static std::string armourText(int pieces);
  /// Coins the win paid (kills and the win itself), once the game-over panel is open.
  std::int32_t wonCoins() const { return wonCoins_; }
  /// Coins of the win still flying into the balance.
  std::int32_t coinsPending() const;

  /// The level is lost: the lose panel (Retry, Home) opens and the loss is reported.
  void gameLost();
  bool gameLostShown() const { return lostShown_; }

  /// The pause button: stops the game clock and shows the pause panel.
  void pause();
  void resume();
  bool paused() const { return paused_; }
  /// The back key in a level: pauses, resumes, or leaves the won level for home.
  void backPressed();
  /// The panels' buttons; they go through the game's screen flow when there is one.
  void goHome();
  void openSettings();
  void openShop();
  /// Plays a rewarded ad; when it completes, the win's coins are paid once more.
  void doubleCoins();

  /// The developer slider: shows `val` and writes it to the input's consecutive swipe delta.
  void changeTestSlider(float val);

  /// The game-over panel's continue button (null when not authored).
  engine::widgets::Button* continueButtonWidget() const;
  /// True once `gameOver` has run in this scene.
  bool gameOverShown() const { return gameOverShown_; }

  void onCreate() override;
  void onStart() override;
  void onFrameTick() override;
  void onLateTick() override;

 private:
  void reportMissing(const char* field, bool missing, const char* what) const;

  engine::Ref<PlayerInput> input;
  engine::Ref<HitStop> hitStop;
  engine::Ref<ScreenShake> shake;
  engine::Ref<EnemyManager> enemies;
  engine::Ref<common::feedbacks::haptics::HapticEvent> haptic;
  engine::Ref<engine::SceneObject> gamePlayParent;
  engine::Ref<engine::SceneObject> gameOverParent;
  engine::Ref<engine::widgets::TextLabel> inputButtonTxt;
  engine::Ref<engine::widgets::Image> blinkImg;
  engine::Ref<engine::widgets::TextLabel> levelText;
  engine::Ref<engine::widgets::Slider> levelProgress;
  engine::Ref<engine::widgets::CanvasGroup> gameOverGroup;
  engine::Ref<engine::widgets::TextLabel> continuePrompt;
  engine::Ref<engine::widgets::Button> continueButton;
  engine::Ref<engine::SceneObject> confettiParent;
  engine::Ref<engine::Transform> comboParent;
  engine::Ref<engine::Template> comboPrefab;
  engine::Ref<engine::widgets::Slider> testSlider;
  engine::Ref<engine::widgets::TextLabel> testText;
  engine::Ref<engine::SceneObject> pauseButton;
  engine::Ref<engine::SceneObject> pausePanel;
  engine::Ref<engine::widgets::TextLabel> coinsText;
  engine::Ref<DooberParticleSystem> coinBurst;
  engine::Ref<engine::SceneObject> doubleButton;
  engine::Ref<engine::SceneObject> losePanel;
  engine::Ref<engine::widgets::TextLabel> loseReason;
  engine::Ref<engine::widgets::TextLabel> hearts;
  engine::Ref<engine::widgets::TextLabel> bossArmour;
  engine::Ref<engine::SceneObject> timer;
  engine::Ref<engine::widgets::TextLabel> wonStars;
  engine::Ref<engine::widgets::TextLabel> wonStats;
  engine::Ref<GameManager> game;
  std::int32_t comboCount_ = 0;
  std::int32_t kills_ = 0;
  std::int32_t bestCombo_ = 0;
  int shownHearts_ = -1;
  int shownArmour_ = -2;  // -1: no boss in the room
  std::int32_t levelCoins_ = 0;
  std::int32_t wonCoins_ = 0;
  std::uint64_t awaySeen_ = 0;  // the app's trips away this level has seen
  bool paused_ = false;
  bool lostShown_ = false;
  bool doubled_ = false;

  bool gameOverShown_ = false;
  mutable bool reportedBadPopup_ = false;
};

}  // namespace project::ui
