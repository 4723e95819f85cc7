#include "game/services/install_advertisement.hpp"

#include "engine/core/application.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "game/services/advertisement_manager.hpp"
#include "game/services/local_ad_provider.hpp"

namespace velloro_sdk {

pintle_sdk::AdvertisementManager* installAdvertisement(engine::Application& app,
                                                       const std::string& contentDir) {
  installLocalAdProvider(contentDir);
  engine::Scene& persistent = app.scenes().persistentScene();
  if (pintle_sdk::AdvertisementManager* facade = Advertisement();
      facade && &facade->scene() == &persistent)
    return facade;
  // Its backdrop goes into the facade's own scene, so the two live as long as the game.
  return &persistent.createObject("Advertisement").addComponent<pintle_sdk::AdvertisementManager>();
}

}  // namespace velloro_sdk
