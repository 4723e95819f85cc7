/// Plays the HUD's moments at set times, for previewing and screenshotting the HUD without
/// playing a level through.
#pragma once

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/component.hpp"

namespace project::ui {

/// Times are real seconds since the scene started; a negative time never fires.
class HudPreview final : public engine::Component {
 public:
  float clearedRoomAt = -1;
  float gameOverAt = -1;
  /// Slashes counted in one touch at `comboAt`, spread along a row above the playfield's centre.
  float comboAt = -1;
  int comboSlashes = 0;

  static void reflect(engine::TypeInfo<HudPreview>& t);

  void onFrameTick() override;

 private:
  double elapsed_ = 0;
  bool clearedDone_ = false;
  bool gameOverDone_ = false;
  bool comboDone_ = false;
};

}  // namespace project::ui
