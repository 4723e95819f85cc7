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

class EnemyController;
class InGameAnalytics;
class PlayerController;
class Room;
class ScreenShake;
namespace ui {
class UIManager;
}

/// On the scene object that also carries the camera's `ScreenShake`, `InGameAnalytics` and the
/// `EnemyManager`.
class GameManager final : public engine::Component {
 public:
  static void reflect(engine::TypeInfo<GameManager>& t);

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
  /// True while the room transition plays (2.25 s of game time).
  bool inTransition() const { return transition_.isActive(); }

  /// How the room transition runs, in seconds of game time from its start.
  static constexpr float kRunOutAt = 0.5f;  ///< collider and input off, run to the exit
  static constexpr float kRunInAt = 1.0f;   ///< run to the next start, its enemies wake
  static constexpr float kCameraGlide = 1.25f;
  static constexpr float kClipBackAt = 2.0f;  ///< speed cap, collider and input back

  void onStart() override;
  void onFrameTick() override;

 private:
  void playTransition(Room& from, Room& to);
  /// A room that becomes current with no killeable enemy could never be cleared.
  void clearIfEmpty();
  engine::Vec2 playerPos() const;

  engine::Ref<ui::UIManager> ui;
  engine::Ref<ScreenShake> shake;
  engine::Ref<PlayerController> player;
  engine::Ref<InGameAnalytics> analytics;
  std::vector<engine::Ref<Room>> rooms_;
  std::int32_t roomInd_ = 0;
  bool won_ = false;
  bool checkRoom_ = true;
  engine::tween::Tween transition_;
};

}  // namespace project
