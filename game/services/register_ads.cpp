// Makes the publisher's ad facade, its constants and the desktop's placeholder ad nameable
// from content files.
#include "engine/assets/type_registry.hpp"
#include "game/services/ad_placeholder.hpp"
#include "game/services/advertisement_manager.hpp"
#include "game/services/velloro_custom_constants.hpp"

ENGINE_REGISTER(pintle_sdk::AdvertisementManager, "AdvertisementManager");
ENGINE_REGISTER(velloro_sdk::AdPlaceholder, "AdPlaceholder");
ENGINE_REGISTER(velloro_sdk::VelloroCustomConstants, "VelloroCustomConstants");
