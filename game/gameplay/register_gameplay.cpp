// Makes the gameplay components creatable from content files.
#include "engine/assets/type_registry.hpp"
#include "game/gameplay/destroy_after.hpp"
#include "game/gameplay/enemy_ai.hpp"
#include "game/gameplay/enemy_controller.hpp"
#include "game/gameplay/enemy_manager.hpp"
#include "game/gameplay/entity_visuals.hpp"
#include "game/gameplay/game_manager.hpp"
#include "game/gameplay/player_controller.hpp"
#include "game/gameplay/player_input.hpp"
#include "game/gameplay/player_visuals.hpp"
#include "game/gameplay/room.hpp"

ENGINE_REGISTER(project::PlayerInput, "PlayerInput");
ENGINE_REGISTER(project::PlayerController, "PlayerController");
ENGINE_REGISTER(project::PlayerVisuals, "PlayerVisuals");
ENGINE_REGISTER(project::EntityVisuals, "EntityVisuals");
ENGINE_REGISTER(project::EnemyController, "EnemyController");
ENGINE_REGISTER(project::EnemyAi, "EnemyAi");
ENGINE_REGISTER(project::EnemyManager, "EnemyManager");
ENGINE_REGISTER(project::DestroyAfter, "DestroyAfter");
ENGINE_REGISTER(project::GameManager, "GameManager");
ENGINE_REGISTER(project::Room, "Room");
