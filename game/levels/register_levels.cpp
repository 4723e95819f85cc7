// Makes the level loading components creatable from content files.
#include "engine/assets/type_registry.hpp"
#include "game/levels/game_flow.hpp"
#include "game/levels/game_flow_commands.hpp"
#include "game/levels/level_list.hpp"
#include "game/levels/level_loader.hpp"
#include "game/levels/scene_dependency_manager.hpp"
#include "game/levels/scene_loader.hpp"
#include "game/levels/scene_unloader.hpp"

ENGINE_REGISTER(project::LevelLoader, "LevelLoader");
ENGINE_REGISTER(project::SceneLoader, "SceneLoader");
ENGINE_REGISTER(project::SceneUnloader, "SceneUnloader");
ENGINE_REGISTER(project::SceneDependencyManager, "SceneDependencyManager");
ENGINE_REGISTER(project::level_management::LevelList, "LevelList");
ENGINE_REGISTER(project::level_management::GameFlow, "GameFlow");
ENGINE_REGISTER(project::level_management::GameFlowCommands, "GameFlowCommands");
