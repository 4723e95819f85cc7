#include "game/gameplay/enemy_manager.hpp"

#include <algorithm>

#include "engine/assets/template.hpp"
#include "game/gameplay/enemy_controller.hpp"
#include "game/gameplay/game_manager.hpp"

namespace project {

void EnemyManager::reflect(engine::TypeInfo<EnemyManager>& t) {
  t.field("enemyPrefabs", &EnemyManager::enemyPrefabs);
}

void EnemyManager::add(EnemyController* enemy, EnemyController* parent) {
  if (!enemy) return;
  allEnemies_.emplace_back(enemy);
  if (game) game->addEnemyToRoom(enemy, parent);
  currentWeight_ += enemy->progressWeight;
  totalEnemyWeight_ += enemy->progressWeight;
}

void EnemyManager::remove(EnemyController* enemy) {
  const engine::Ref<EnemyController> r(enemy);
  if (auto it = std::find(allEnemies_.begin(), allEnemies_.end(), r); it != allEnemies_.end())
    allEnemies_.erase(it);
  if (enemy) currentWeight_ -= enemy->progressWeight;
}

bool EnemyManager::checkGameOver(EnemyController* /*enemy*/) { return false; }

float EnemyManager::getProgression() const {
  if (totalEnemyWeight_ <= 0) return 1;
  return 1 - currentWeight_ / totalEnemyWeight_;
}

void EnemyManager::onStart() {}

}  // namespace project
