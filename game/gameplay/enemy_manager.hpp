/// The level's roster of live enemies: the progress weights, and whether the current room is
/// clear each time an enemy dies.
#pragma once

#include <vector>

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class Template;
}

namespace project {

class EnemyController;
class GameManager;

/// On the same scene object as the `GameManager`.
class EnemyManager final : public engine::Component {
 public:
  static void reflect(engine::TypeInfo<EnemyManager>& t);

  /// Registers `enemy`, spawned during play by `parent`, and adds it to the parent's room.
  void add(EnemyController* enemy, EnemyController* parent);
  /// Takes a dead enemy off the roster (its weight leaves the current weight even if absent).
  void remove(EnemyController* enemy);
  /// Whether the current room is clear, ignoring `enemy`; clears the room when it is. False,
  /// and nothing happens, once the level is won or while there is no room to clear.
  bool checkGameOver(EnemyController* enemy);
  /// 1 - current weight / total weight, within [0, 1]; 1 when the enemies weigh nothing.
  float getProgression() const;

  const std::vector<engine::Ref<EnemyController>>& allEnemies() const { return allEnemies_; }
  float totalEnemyWeight() const { return totalEnemyWeight_; }
  float currentWeight() const { return currentWeight_; }

  void onStart() override;

 private:
  GameManager* gameManager();

  std::vector<engine::Ref<engine::Template>> enemyPrefabs;
  engine::Ref<GameManager> game;
  std::vector<engine::Ref<EnemyController>> allEnemies_;
  float totalEnemyWeight_ = 0;
  float currentWeight_ = 0;
};

}  // namespace project
