/*
 * Passes each button operation on to the running game flow through one shared helper. Nothing is
 * stored here, so every press acts on whichever flow is current at that moment.
 */
#include "game/levels/game_flow_commands.hpp"

#include "game/levels/game_flow.hpp"

namespace project::level_management {
namespace {
// The operation is a template argument, so a new command needs only a one-line method, provided
// its GameFlow counterpart takes no arguments and returns nothing.
template <void (GameFlow::*Op)()>
void forward() {
  if (GameFlow* flow = GameFlow::current()) (flow->*Op)();
}
}  // namespace

void GameFlowCommands::Back() {
  forward<&GameFlow::Back>();
}
void GameFlowCommands::GoHome() {
  forward<&GameFlow::GoHome>();
}
void GameFlowCommands::Play() {
  forward<&GameFlow::Play>();
}
void GameFlowCommands::OpenLevelMap() {
  forward<&GameFlow::OpenLevelMap>();
}
void GameFlowCommands::OpenShop() {
  forward<&GameFlow::OpenShop>();
}
void GameFlowCommands::OpenSettings() {
  forward<&GameFlow::OpenSettings>();
}
void GameFlowCommands::NextLevel() {
  forward<&GameFlow::NextLevel>();
}
void GameFlowCommands::ChatFinished() {
  forward<&GameFlow::ChatFinished>();
}

}  // namespace project::level_management
