// Makes the game-feel components nameable from content files.
#include "engine/assets/type_registry.hpp"
#include "game/feel/effect_manager.hpp"
#include "game/feel/hit_stop.hpp"
#include "game/feel/screen_shake.hpp"

ENGINE_REGISTER(project::HitStop, "HitStop");
ENGINE_REGISTER(project::EffectManager, "EffectManager");
ENGINE_REGISTER(project::ScreenShake, "ScreenShake");
