/// One room of a level: its enemies, whether they are awake, where the player leaves and enters,
/// and the ground and wall materials picked for it.
#pragma once

#include <vector>

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class Transform;
namespace render {
class Material;
}
}  // namespace engine

namespace project {

class EnemyController;

class Room final : public engine::Component {
 public:
  static void reflect(engine::TypeInfo<Room>& t);

  /// Wakes the room's enemies (their authored behaviour); a start room is never woken.
  void activateEnemies();
  /// Appends an enemy spawned by one of the room's enemies.
  void addEnemy(EnemyController* enemy);
  /// Finds the room's enemies, claims them and freezes them outside a start room, and picks the
  /// room's materials. Runs once, from the room's own start or from whichever level component
  /// needs the room first, so the order of the starts does not matter.
  void setUp();

  const std::vector<engine::Ref<EnemyController>>& enemies() const { return enemies_; }
  engine::Transform* exitPos() const { return exitPos_.get(); }
  engine::Transform* startPos() const { return startPos_.get(); }

  /// A start room's enemies are active from the beginning.
  bool startRoom = true;

  void onStart() override;

 private:
  void pickMaterials();

  engine::Ref<engine::Transform> enemyParent;
  std::vector<engine::Ref<EnemyController>> enemies_;
  engine::Ref<engine::Transform> exitPos_;
  engine::Ref<engine::Transform> startPos_;
  std::vector<engine::Ref<engine::render::Material>> groundMats;
  std::vector<engine::Ref<engine::render::Material>> wallMats;
  bool setUp_ = false;
};

}  // namespace project
