/// The level's heads-up display. For now only the combo count of the current touch.
#pragma once

#include <cstdint>

#include "engine/assets/reflect.hpp"
#include "engine/core/component.hpp"
#include "engine/core/vector.hpp"

namespace project::ui {

class UIManager final : public engine::Component {
 public:
  static void reflect(engine::TypeInfo<UIManager>&) {}

  /// Counts one more slash of the current touch and returns the count (1 for the first).
  std::int32_t didSlash(engine::Vec3 enemyPos);
  std::int32_t comboCount() const { return comboCount_; }
  /// The room-cleared punch.
  void clearedRoom();
  /// Opens the game-over panel.
  void gameOver();

  void onFrameTick() override;

 private:
  std::int32_t comboCount_ = 0;
};

}  // namespace project::ui
