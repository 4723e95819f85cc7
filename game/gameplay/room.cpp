#include "game/gameplay/room.hpp"

#include "engine/core/transform.hpp"
#include "engine/render/material.hpp"
#include "game/gameplay/enemy_controller.hpp"

namespace project {

void Room::reflect(engine::TypeInfo<Room>& t) {
  t.field("startRoom", &Room::startRoom)
      .field("enemyParent", &Room::enemyParent)
      .field("exitPos", &Room::exitPos_)
      .field("startPos", &Room::startPos_)
      .field("groundMats", &Room::groundMats)
      .field("wallMats", &Room::wallMats);
}

void Room::activateEnemies() {}

void Room::addEnemy(EnemyController* enemy) {
  if (enemy) enemies_.emplace_back(enemy);
}

void Room::onStart() {}

}  // namespace project
