// Makes the haptics pieces of the game nameable from content files.
#include "engine/assets/type_registry.hpp"
#include "game/feel/haptic_event.hpp"
#include "game/feel/haptics_manager.hpp"
#include "game/feel/set_haptics_enabled.hpp"

ENGINE_REGISTER(common::feedbacks::haptics::HapticEvent, "HapticEvent");
ENGINE_REGISTER(common::feedbacks::haptics::HapticsManager, "HapticsManager");
ENGINE_REGISTER(common::feedbacks::haptics::SetHapticsEnabled, "SetHapticsEnabled");
