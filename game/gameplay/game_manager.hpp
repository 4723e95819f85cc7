/// The level flow: the room order, the room transition and the win.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/vector.hpp"
#include "engine/tween/tween.hpp"

namespace project {

class CountdownTimer;
class EnemyController;
class HitStop;
class InGameAnalytics;
class PlayerController;
class Room;
class ScreenShake;
namespace ui {
class UIManager;
}

/// On the scene object that also carries the camera's `ScreenShake`, `InGameAnalytics` and the
/// `EnemyManager`. Besides the rooms, a level sets its stakes here: the player's hearts, an
/// optional time limit (run by the HUD's countdown) and the par time of the third star.
class GameManager final : public engine::Component {
 public:
  enum class Outcome { Playing, Won, Lost };
  /// Why a level was lost.
  enum class Loss { None, Hearts, Time };

  static void reflect(engine::TypeInfo<GameManager>& t);

  /// Stars of a win: one for the win, one for losing no heart, one for a time within `par`
  /// (a level without a par gives it for any time). 0 for no win.
  static int starsFor(bool won, int heartsLost, float seconds, float par);

  /// The current room has no killeable enemy left: the room transition, or the win after the
  /// last room.
  void clearedRoom();
  /// The level is won: reports it and opens the game-over panel.
  void gameOver();
  /// The room being played; null once the level is won.
  Room* getCurrRoom() const;
  /// Appends `enemy` to the room of `parent`.
  void addEnemyToRoom(EnemyController* enemy, EnemyController* parent);
  /// Whether `r` is the room being played (false for rooms not in the level).
  bool roomIsActive(const Room* r) const;

  std::int32_t roomInd() const { return roomInd_; }
  const std::vector<engine::Ref<Room>>& rooms() const { return rooms_; }
  /// True once the last room is cleared.
  bool won() const;
  /// The player is out of hearts or time: a slow-motion beat, then the lose panel. Nothing
  /// once the level is won or already lost.
  void lose(Loss why);
  bool lost() const { return loss_ != Loss::None; }
  Loss loss() const { return loss_; }
  Outcome outcome() const;
  /// Game seconds played in this level, up to its end.
  float elapsed() const { return elapsed_; }
  float timeLimit() const { return timeLimit_; }
  float parTime() const { return parTime_; }
  /// Stars of this level's result so far (0 unless won).
  int stars() const;
  /// Hearts the player lost in this level (0 without a player).
  int heartsLost() const;
  int heartsLeft() const;

  /// True while the room transition plays.
  bool inTransition() const { return transition_.isActive(); }

  /// How the room transition runs, in seconds of game time from its start (authored per level;
  /// these defaults make it a beat: control is back about 2 s after the last kill).
  struct Transition {
    float runOutAt = 0.3f;  ///< collider and input off, run to the exit
    float runInAt = 0.6f;   ///< run to the next start, its enemies wake
    float cameraGlide = 0.85f;
    float clipBackAt = 1.3f;  ///< speed cap, collider and input back
    static void reflect(engine::TypeInfo<Transition>& t);
  };
  const Transition& transition() const { return timing_; }

  void onStart() override;
  void onFrameTick() override;

 private:
  void startCountdown();
  void playTransition(Room& from, Room& to);
  /// A room that becomes current with no killeable enemy could never be cleared.
  void clearIfEmpty();
  engine::Vec2 playerPos() const;

  engine::Ref<ui::UIManager> ui;
  engine::Ref<ScreenShake> shake;
  engine::Ref<PlayerController> player;
  engine::Ref<InGameAnalytics> analytics;
  engine::Ref<HitStop> hitStop;
  engine::Ref<CountdownTimer> countdown;
  std::vector<engine::Ref<Room>> rooms_;
  std::int32_t hearts_ = 0;  ///< 0: the player's own number
  float timeLimit_ = 0;      ///< seconds; 0: no limit
  float parTime_ = 0;        ///< seconds; 0: no par
  Transition timing_;
  float loseSlowMo_ = 0.2f;  ///< time scale of the beat before the lose panel
  float loseBeat_ = 1.1f;    ///< real seconds of that beat
  Loss loss_ = Loss::None;
  float elapsed_ = 0;
  bool countdownStarted_ = false;
  double clearedAt_ = 0;  // real time of the room's last kill, for the log
  std::int32_t roomInd_ = 0;
  bool won_ = false;
  bool checkRoom_ = true;
  engine::tween::Tween transition_;
};

}  // namespace project
