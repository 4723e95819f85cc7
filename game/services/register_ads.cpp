// Makes the publisher's ad facade and its constants nameable from content files.
#include "engine/assets/type_registry.hpp"
#include "game/services/advertisement_manager.hpp"
#include "game/services/velloro_custom_constants.hpp"

ENGINE_REGISTER(pintle_sdk::AdvertisementManager, "AdvertisementManager");
ENGINE_REGISTER(velloro_sdk::VelloroCustomConstants, "VelloroCustomConstants");
