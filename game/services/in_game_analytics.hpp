/// Reports the level's start, win and loss to the publisher's analytics layer.
#pragma once

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/component.hpp"

namespace project {

/// Sits beside `GameManager`. The level number is the active scene's build index + 1.
class InGameAnalytics final : public engine::Component {
 public:
  void SendLevelStart();
  void SendLevelWon();
  void SendLevelLoss();

  /// Build index of the active scene + 1 (a scene outside the build list counts as level 0).
  int levelNumber() const;
  bool reports() const;

  static void reflect(engine::TypeInfo<InGameAnalytics>& t);
};

}  // namespace project
