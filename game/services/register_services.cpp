// Makes the publisher-service components nameable from content files.
#include "engine/assets/type_registry.hpp"
#include "game/services/in_game_analytics.hpp"

ENGINE_REGISTER(project::InGameAnalytics, "InGameAnalytics");
