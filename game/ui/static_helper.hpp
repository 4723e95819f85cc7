/// Level flow state that outlives the scenes: it lasts as long as the process.
#pragma once

namespace project::ui {

class StaticHelper {
 public:
  /// Set once the player has gone on past the last level of the build list; from then on the
  /// next level is drawn at random. Never stored, never cleared while the game runs.
  static inline bool finishedAllLevels = false;

  /// Developer runs (`--dev`) show the HUD's tuning slider and test texts.
  static inline bool devMode = false;

  /// Back to the state of a fresh process (tests only).
  static void resetForTests() { finishedAllLevels = false; }
};

}  // namespace project::ui
