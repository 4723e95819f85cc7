#include "game/gameplay/enemy_manager.hpp"

#include <algorithm>

#include "game/gameplay/enemy_controller.hpp"

namespace project {

void EnemyManager::add(EnemyController* enemy, EnemyController* /*parent*/) {
  if (enemy) enemies_.emplace_back(enemy);
}

void EnemyManager::remove(EnemyController* enemy) {
  const engine::Ref<EnemyController> r(enemy);
  std::erase_if(enemies_, [&](const auto& e) { return !e || e == r; });
}

void EnemyManager::checkGameOver(EnemyController* /*enemy*/) {}

bool EnemyManager::roomIsActive(const EnemyController& /*enemy*/) const {
  return true;
}

}  // namespace project
