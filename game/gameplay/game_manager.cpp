#include "game/gameplay/game_manager.hpp"

#include "game/gameplay/enemy_controller.hpp"
#include "game/gameplay/room.hpp"
#include "game/services/in_game_analytics.hpp"

namespace project {

void GameManager::reflect(engine::TypeInfo<GameManager>& t) { t.field("rooms", &GameManager::rooms_); }

void GameManager::clearedRoom() {}
void GameManager::gameOver() {}

Room* GameManager::getCurrRoom() const {
  if (roomInd_ < 0 || roomInd_ >= static_cast<std::int32_t>(rooms_.size())) return nullptr;
  return rooms_[static_cast<std::size_t>(roomInd_)].get();
}

void GameManager::addEnemyToRoom(EnemyController* enemy, EnemyController* parent) {
  if (parent && parent->room()) parent->room()->addEnemy(enemy);
}

bool GameManager::roomIsActive(const Room* r) const { return r && getCurrRoom() == r; }

bool GameManager::won() const { return roomInd_ >= static_cast<std::int32_t>(rooms_.size()); }

void GameManager::onStart() {}

}  // namespace project
