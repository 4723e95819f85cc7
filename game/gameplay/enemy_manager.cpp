#include "game/gameplay/enemy_manager.hpp"

#include <algorithm>
#include <cmath>

#include "engine/assets/template.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "game/gameplay/enemy_controller.hpp"
#include "game/gameplay/game_manager.hpp"
#include "game/gameplay/room.hpp"

namespace project {

void EnemyManager::onStart() {
  game = getComponent<GameManager>();
  if (!game)
    engine::Log::error("EnemyManager on \"" + sceneObject().name() +
                       "\": no GameManager on the same object; rooms are never cleared");
  for (EnemyController* e : scene().findObjectsOfType<EnemyController>()) {
    allEnemies_.emplace_back(e);
    totalEnemyWeight_ += e->progressWeight;
  }
  currentWeight_ = totalEnemyWeight_;
}

GameManager* EnemyManager::gameManager() {
  // An enemy may spawn before this manager's start has run (starts come in load order).
  if (!game) game = getComponent<GameManager>();
  return game.get();
}

void EnemyManager::add(EnemyController* enemy, EnemyController* parent) {
  if (!enemy) return;
  allEnemies_.emplace_back(enemy);
  if (GameManager* g = gameManager()) g->addEnemyToRoom(enemy, parent);
  currentWeight_ += enemy->progressWeight;
  totalEnemyWeight_ += enemy->progressWeight;
}

void EnemyManager::remove(EnemyController* enemy) {
  const engine::Ref<EnemyController> r(enemy);
  if (auto it = std::find(allEnemies_.begin(), allEnemies_.end(), r); it != allEnemies_.end())
    allEnemies_.erase(it);
  if (enemy) currentWeight_ -= enemy->progressWeight;
}

bool EnemyManager::checkGameOver(EnemyController* enemy) {
  GameManager* g = gameManager();
  // After the win no room is left to index; a late death changes nothing.
  if (!g || g->won()) return false;
  Room* room = g->getCurrRoom();
  if (!room) return false;
  room->setUp();
  const engine::Ref<EnemyController> dying(enemy);
  const auto& inRoom = room->enemies();
  const auto holdsRoom = [&](const engine::Ref<EnemyController>& e) {
    // A destroyed entry equals the dying enemy only when that one is destroyed too; either way
    // a destroyed enemy cannot be slashed any more, so it never holds the room open.
    if (e == dying) return false;
    EnemyController* live = e.get();
    if (!live || !live->killeable) return false;
    return std::find(inRoom.begin(), inRoom.end(), e) != inRoom.end();
  };
  const bool clear = std::none_of(allEnemies_.begin(), allEnemies_.end(), holdsRoom);
  if (clear) g->clearedRoom();
  return clear;
}

float EnemyManager::getProgression() const {
  if (!(totalEnemyWeight_ > 0)) return 1;
  const float p = 1 - currentWeight_ / totalEnemyWeight_;
  return std::isfinite(p) ? std::clamp(p, 0.f, 1.f) : 0.f;
}

}  // namespace project
