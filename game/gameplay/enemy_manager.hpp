/// The level's roster of enemies, as far as an enemy needs it: spawned enemies join it, dead
/// ones leave it, and the last killeable enemy of the active room clears the room. The room
/// flow fills in the room side; until then every room counts as active.
#pragma once

#include <vector>

#include "engine/assets/reflect.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace project {

class EnemyController;

/// One per level scene; enemies find it by type and work without it.
class EnemyManager : public engine::Component {
 public:
  static void reflect(engine::TypeInfo<EnemyManager>&) {}

  /// Registers `enemy` (spawned by `parent`, which may be null) with the roster.
  void add(EnemyController* enemy, EnemyController* parent);
  /// Takes a dead enemy off the roster.
  void remove(EnemyController* enemy);
  /// Called when `enemy` died for good; the room flow clears the room from here.
  void checkGameOver(EnemyController* enemy);
  /// Whether `enemy`'s room is the one being played; spawning runs only there.
  bool roomIsActive(const EnemyController& enemy) const;

  const std::vector<engine::Ref<EnemyController>>& enemies() const { return enemies_; }

 private:
  std::vector<engine::Ref<EnemyController>> enemies_;
};

}  // namespace project
