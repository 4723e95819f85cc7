#include "game/services/in_game_analytics.hpp"

#include "engine/core/application.hpp"
#include "engine/core/scene.hpp"
#include "game/services/analytics_manager.hpp"

namespace project {

int InGameAnalytics::levelNumber() const {
  const engine::Scene* scene = app().scenes().activeScene();
  return scene ? scene->buildIndex() + 1 : 0;
}

void InGameAnalytics::SendLevelStart() {
  velloro_sdk::Analytics().GetLevel(levelNumber()).ProgressionStart();
}

void InGameAnalytics::SendLevelWon() {
  velloro_sdk::Analytics().GetLevel(levelNumber()).ProgressionComplete();
}

void InGameAnalytics::SendLevelLoss() {
  velloro_sdk::Analytics().GetLevel(levelNumber()).ProgressionFailed();
}

}  // namespace project
