/*
 * Fires up to three HUD calls, each once, when a real-time clock passes its set time.
 */
#include "game/ui/hud_preview.hpp"

#include <algorithm>

#include "engine/core/application.hpp"
#include "game/ui/ui_manager.hpp"

namespace project::ui {

void HudPreview::onFrameTick() {
  elapsed_ += app().time().unscaledDeltaTime();
  auto* hud = app().scenes().findObjectOfType<UIManager>();
  // The clock has already advanced, so moments that fall due while no HUD exists fire on the first
  // tick that finds one.
  if (!hud) return;
  if (!clearedDone_ && clearedRoomAt >= 0 && elapsed_ >= clearedRoomAt) {
    clearedDone_ = true;
    hud->clearedRoom();
  }
  if (!comboDone_ && comboAt >= 0 && elapsed_ >= comboAt) {
    comboDone_ = true;
    // All slashes land in one tick. Four give x = -3, -1, 1 and 3; for a single one, max() avoids
    // dividing by zero and x is -3.
    for (int i = 0; i < comboSlashes; ++i)
      hud->didSlash({-3.f + 6.f * static_cast<float>(i) / std::max(1, comboSlashes - 1), 2, 0});
  }
  if (!gameOverDone_ && gameOverAt >= 0 && elapsed_ >= gameOverAt) {
    gameOverDone_ = true;
    hud->gameOver();
  }
}

}  // namespace project::ui
