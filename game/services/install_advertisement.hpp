/// The ad layer of the desktop game, made once at start-up so that it outlives every screen.
#pragma once

#include <string>

namespace engine {
class Application;
}

namespace pintle_sdk {
class AdvertisementManager;
}

namespace velloro_sdk {

/// Installs the local provider (configured from the content folder `contentDir`, see
/// `installLocalAdProvider`) and makes the facade's object, "Advertisement", in the persistent
/// scene of `app`, so that `velloro_sdk::Advertisement()` is never null while the game runs;
/// its banner backdrop is made there too. Call once, after the content is installed and before
/// the first scene loads. A second call keeps the facade it finds and returns it.
pintle_sdk::AdvertisementManager* installAdvertisement(engine::Application& app,
                                                       const std::string& contentDir);

}  // namespace velloro_sdk
