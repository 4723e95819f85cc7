/// The level flow: the room order, the room transition and the win.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/assets/reflect.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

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

  void onStart() override;

 private:
  engine::Ref<ui::UIManager> ui;
  engine::Ref<ScreenShake> shake;
  engine::Ref<PlayerController> player;
  engine::Ref<InGameAnalytics> analytics;
  std::vector<engine::Ref<Room>> rooms_;
  std::int32_t roomInd_ = 0;
};

}  // namespace project
