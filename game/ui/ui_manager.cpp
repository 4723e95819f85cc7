#include "game/ui/ui_manager.hpp"

#include "engine/core/application.hpp"
#include "engine/input/input.hpp"

namespace project::ui {

std::int32_t UIManager::didSlash(engine::Vec3 /*enemyPos*/) {
  return ++comboCount_;
}

void UIManager::clearedRoom() {}

void UIManager::gameOver() {}

void UIManager::onFrameTick() {
  // The combo counts the slashes of one touch, from press to the next press.
  if (app().subsystem<engine::Input>().pointerDown()) comboCount_ = 0;
}

}  // namespace project::ui
