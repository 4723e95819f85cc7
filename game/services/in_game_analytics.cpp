#include "game/services/in_game_analytics.hpp"

#include "engine/core/application.hpp"
#include "engine/core/scene.hpp"
#include "game/levels/game_flow.hpp"
#include "game/services/analytics_manager.hpp"

namespace project {

int InGameAnalytics::levelNumber() const {
  // In the game, levels are numbered by the level list, never by scene order.
  if (const auto* flow = project::level_management::GameFlow::current())
    return flow->levelNumberOf(scene());
  const engine::Scene* scene = app().scenes().activeScene();
  return scene ? scene->buildIndex() + 1 : 0;
}

// In the game, a scene that is no level (a test arena) reports nothing.
bool InGameAnalytics::reports() const {
  return !project::level_management::GameFlow::current() || levelNumber() > 0;
}

void InGameAnalytics::SendLevelStart() {
  if (reports()) velloro_sdk::Analytics().GetLevel(levelNumber()).ProgressionStart();
}

void InGameAnalytics::SendLevelWon() {
  if (reports()) velloro_sdk::Analytics().GetLevel(levelNumber()).ProgressionComplete();
}

void InGameAnalytics::SendLevelLoss() {
  if (reports()) velloro_sdk::Analytics().GetLevel(levelNumber()).ProgressionFailed();
}

}  // namespace project
