#include "game/gameplay/room.hpp"

#include <algorithm>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "game/gameplay/enemy_ai.hpp"
#include "game/gameplay/enemy_controller.hpp"

namespace project {

namespace {

using MaterialList = std::vector<engine::Ref<engine::render::Material>>;

// A missing material would paint the room magenta: such entries are told once and left out.
void dropMissing(MaterialList& mats, const std::string& who, const char* field) {
  const auto missing = std::erase_if(mats, [](const auto& m) { return !m; });
  if (missing > 0)
    engine::Log::error(who + field + " has " + std::to_string(missing) +
                       " missing material(s); they are skipped");
}

bool holds(const MaterialList& mats, const engine::render::Material* m) {
  return m && std::find(mats.begin(), mats.end(), m) != mats.end();
}

}  // namespace

void Room::onStart() {
  setUp();
}

void Room::setUp() {
  if (setUp_) return;
  setUp_ = true;
  const std::string who = "Room on \"" + sceneObject().name() + "\": ";
  if (engine::Transform* parent = enemyParent.get()) {
    for (EnemyController* e : parent->sceneObject().getComponentsInChildren<EnemyController>()) {
      enemies_.emplace_back(e);
      e->setRoom(this);
      // Each AI keeps its authored behaviour aside from its creation on; waking restores it.
      if (!startRoom && e->ai()) e->ai()->behaviour = EnemyAi::Behaviour::Static;
    }
  } else {
    engine::Log::error(who + "enemyParent is not set; the room has no enemies");
  }
  dropMissing(groundMats, who, "groundMats");
  dropMissing(wallMats, who, "wallMats");
  pickMaterials();
}

void Room::pickMaterials() {
  auto& random = engine::Random::shared();
  const int g = random.range(0, static_cast<int>(groundMats.size()));
  const int w = random.range(0, static_cast<int>(wallMats.size()));
  for (auto* r : sceneObject().getComponentsInChildren<engine::render::MeshRenderer>()) {
    if (holds(groundMats, r->sharedMaterial()))
      r->setSharedMaterial(groundMats[static_cast<std::size_t>(g)].get());
    // Tested again on the material as it is now, so a ground material that is also listed as a
    // wall ends up a wall.
    if (holds(wallMats, r->sharedMaterial()))
      r->setSharedMaterial(wallMats[static_cast<std::size_t>(w)].get());
  }
}

void Room::activateEnemies() {
  if (startRoom) return;
  for (const auto& e : enemies_)
    if (e && e->ai()) e->ai()->behaviour = e->ai()->behaviourOrg();
}

void Room::addEnemy(EnemyController* enemy) {
  if (enemy) enemies_.emplace_back(enemy);
}

}  // namespace project
