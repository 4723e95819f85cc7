/// Level flow state that outlives the scenes: it lasts as long as the process.
#pragma once

namespace project::ui {

class StaticHelper {
 public:
  /// Set once the player has gone on past the last level of the build list; from then on the
  /// next level is drawn at random. Never stored, never cleared while the game runs.
  static inline bool finishedAllLevels = false;

  /// Back to the state of a fresh process (tests only).
  static void resetForTests() { finishedAllLevels = false; }
};

}  // namespace project::ui
