// The service types that content files can name: what each reads from a file, the
// methods authored events may call, and the name it is registered under.
#include "engine/assets/reflect.hpp"
#include "engine/assets/resources.hpp"
#include "engine/assets/scene_reader.hpp"
#include "engine/assets/template.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_script.hpp"
#include "engine/widgets/button.hpp"
#include "engine/widgets/image.hpp"
#include "engine/widgets/rect_transform.hpp"
#include "engine/widgets/text_label.hpp"
#include "game/services/ad_placeholder.hpp"
#include "game/services/advertisement_manager.hpp"
#include "game/services/in_game_analytics.hpp"
#include "game/services/internal_advertisement_manager.hpp"
#include "game/services/velloro_custom_constants.hpp"

namespace velloro_sdk {

// The strings are the names content files use and the pointers are what they reach, so a member
// can be renamed in code while its string stays. Being a member itself, this function can also
// take pointers to members that are not public.
void AdPlaceholder::reflect(engine::TypeInfo<AdPlaceholder>& t) {
  t.field("_countdownText", &AdPlaceholder::_countdownText)
      .field("_skipButton", &AdPlaceholder::_skipButton)
      .field("_closeButton", &AdPlaceholder::_closeButton)
      .field("_countdownSeconds", &AdPlaceholder::_countdownSeconds)
      .method("Skip", &AdPlaceholder::Skip)
      .method("Close", &AdPlaceholder::Close);
}

void VelloroCustomConstants::reflect(engine::TypeInfo<VelloroCustomConstants>& t) {
  // The manager compares `InterstitialDelay` with elapsed seconds, so an authored 45 refuses
  // interstitials for 45 seconds after an ad reports back, and 0 holds none back while the clock
  // runs forward.
  t.field("InterstitialDelay", &VelloroCustomConstants::InterstitialDelay)
      .field("BannerHeight", &VelloroCustomConstants::BannerHeight);
}

}  // namespace velloro_sdk

namespace pintle_sdk {

void AdvertisementManager::reflect(engine::TypeInfo<AdvertisementManager>& t) {
  // Only methods are listed, no fields. An authored event that calls one of them depends on the
  // exact spelling here.
  t.method("Initialize", &AdvertisementManager::Initialize)
      .method("ShowTestSuite", &AdvertisementManager::ShowTestSuite)
      .method("HideBanner", &AdvertisementManager::HideBanner);
}

}  // namespace pintle_sdk

namespace project {

void InGameAnalytics::reflect(engine::TypeInfo<InGameAnalytics>& t) {
  t.method("SendLevelStart", &InGameAnalytics::SendLevelStart)
      .method("SendLevelWon", &InGameAnalytics::SendLevelWon)
      .method("SendLevelLoss", &InGameAnalytics::SendLevelLoss);
}

}  // namespace project

namespace project {

// Adds each type to the registry it is given, under the name content files write. The first three
// names also appear in register_ads.cpp, so a rename has to be made in both places and in the
// content that uses it.
void registerServiceTypes(engine::TypeRegistry& registry) {
  registry.add<pintle_sdk::AdvertisementManager>("AdvertisementManager");
  registry.add<velloro_sdk::AdPlaceholder>("AdPlaceholder");
  registry.add<velloro_sdk::VelloroCustomConstants>("VelloroCustomConstants");
  registry.add<project::InGameAnalytics>("InGameAnalytics");
}

}  // namespace project
