/*
 * Passes ad requests straight to the internal manager and keeps a backdrop object in step with the
 * banner. Creation registers the component as the live facade and builds the hidden backdrop;
 * showing a banner runs a routine that waits for the ad layer, and the provider's reply then turns
 * the backdrop on. Both ways of changing the backdrop end in `SetBannerDisplayed`, which keeps the
 * flag and the object together.
 */
#include "game/services/advertisement_manager.hpp"

#include <string>
#include <utility>

#include "engine/assets/resources.hpp"
#include "engine/assets/scene_reader.hpp"
#include "engine/assets/template.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/widgets/image.hpp"
#include "engine/widgets/rect_transform.hpp"
#include "game/services/internal_advertisement_manager.hpp"

namespace pintle_sdk {

namespace {
engine::Ref<AdvertisementManager>& live() {
  static engine::Ref<AdvertisementManager> facade;
  return facade;
}
velloro_internal::AdvertisementManager& internal() {
  return velloro_internal::Advertisement();
}
}  // namespace

void AdvertisementManager::onCreate() {
  live() = this;
  // Each early return leaves `_bannerBackground` null; the facade still serves ads, and
  // `SetBannerDisplayed` then changes only its flag.
  auto* tmpl = engine::Resources::load<engine::Template>(kBackdropTemplate);
  if (!tmpl) return;  // the loader has said why
  engine::SceneObject* backdrop = engine::instantiateInto(scene(), *tmpl);
  if (!backdrop) return;
  _bannerBackground = backdrop;
  if (auto* image = backdrop->getComponentInChildren<engine::widgets::Image>(true)) {
    if (auto* rect = image->sceneObject().getComponent<engine::widgets::RectTransform>())
      rect->sizeDelta.y = static_cast<float>(internal().Constants().BannerHeight);
  } else {
    engine::Log::error(std::string("AdvertisementManager: template '") + kBackdropTemplate +
                       "' holds no Image; the backdrop keeps its size");
  }
  // Set directly, because `_bannerDisplayed` is already false and `SetBannerDisplayed(false)`
  // would return without touching the object.
  backdrop->setActive(false);
}

void AdvertisementManager::onDestroy() {
  // A newer facade may have registered itself before this one goes; the check keeps the old one
  // from clearing the newer entry.
  if (live() == this) live() = nullptr;
}

engine::SceneObject* AdvertisementManager::BannerBackground() const {
  return _bannerBackground.get();
}

void AdvertisementManager::Initialize() {
  internal().Initialize();
}
bool AdvertisementManager::IsInterstitialAvailable() {
  return internal().IsInterstitialAvailable();
}
bool AdvertisementManager::IsRewardedVideoAvailable() {
  return internal().IsRewardedVideoAvailable();
}
void AdvertisementManager::ShowInterstitial(std::function<void(bool)> onDone) {
  internal().ShowInterstitial(std::move(onDone));
}
void AdvertisementManager::ShowRewardedVideo(std::function<void(bool)> rewardedFinished) {
  internal().ShowRewardedVideo(std::move(rewardedFinished));
}
void AdvertisementManager::ShowTestSuite() {
  internal().ShowTestSuite();
}

void AdvertisementManager::ShowBanner(std::function<void()> onDone) {
  startRoutine(showBannerWhenReady(std::move(onDone)));
}

void AdvertisementManager::ShowBanner(engine::Color /*bannerColor*/, std::function<void()> onDone) {
  ShowBanner(std::move(onDone));
}

engine::Routine AdvertisementManager::showBannerWhenReady(std::function<void()> onDone) {
  co_await engine::until([] { return internal().IsSdkInitialized(); });
  // A provider may report back frames later, when this facade may be gone.
  engine::Ref<AdvertisementManager> self(this);
  // The caller's callback runs first and runs even if the facade has gone; `self` is tested after
  // it, so the callback itself may destroy the facade.
  internal().ShowBanner([self, onDone = std::move(onDone)] {
    if (onDone) onDone();
    if (self) self->SetBannerDisplayed(true);
  });
}

void AdvertisementManager::HideBanner() {
  internal().HideBanner();
  SetBannerDisplayed(false);
}

void AdvertisementManager::SetBannerDisplayed(bool displayed) {
  if (displayed == _bannerDisplayed) return;
  _bannerDisplayed = displayed;
  if (_bannerBackground) _bannerBackground->setActive(displayed);
}

}  // namespace pintle_sdk

namespace velloro_sdk {
// Defined here because `live()` sits in this file's unnamed namespace and cannot be reached from
// elsewhere.
pintle_sdk::AdvertisementManager* Advertisement() {
  return pintle_sdk::live().get();
}
}  // namespace velloro_sdk
