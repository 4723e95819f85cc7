/*
 * Plays the part of an ad network by writing a log line for each request and reporting success
 * straight away. The callbacks run before the request returns, so the manager in front has already
 * restarted its interstitial delay when its own call ends.
 */
#include "game/services/local_ad_provider.hpp"

#include <memory>

#include "engine/core/log.hpp"
#include "game/services/internal_advertisement_manager.hpp"

namespace velloro_sdk {

void LocalAdProvider::Initialize() {
  initialized_ = true;
  engine::Log::debug("Local ads: ready for " + Configuration().gameName);
}

void LocalAdProvider::ShowInterstitial(ResultCallback onShown) {
  engine::Log::info("Local ads: interstitial shown");
  if (onShown) onShown(true);
}

void LocalAdProvider::ShowRewardedVideo(ResultCallback onRewardedFinished) {
  engine::Log::info("Local ads: rewarded video watched");
  if (onRewardedFinished) onRewardedFinished(true);
}

void LocalAdProvider::ShowBanner(DoneCallback onShown) {
  // Set before the callback, so a caller asking `BannerShown` from `onShown` already gets true.
  bannerShown_ = true;
  engine::Log::info("Local ads: banner shown");
  if (onShown) onShown();
}

void LocalAdProvider::HideBanner(DoneCallback onHidden) {
  bannerShown_ = false;
  engine::Log::info("Local ads: banner hidden");
  if (onHidden) onHidden();
}

void LocalAdProvider::ShowTestSuite() {
  engine::Log::info("Local ads: test suite (nothing to test without an ad network)");
}

void LocalAdProvider::RefreshUserConsent(bool result) {
  engine::Log::info(std::string("Local ads: user consent ") + (result ? "given" : "refused"));
}

void installLocalAdProvider(const std::string& contentDir) {
  auto& ads = velloro_internal::Advertisement();
  // The order matters: `Initialize` passes on the configuration held at that moment, and with no
  // provider set it would only log and return.
  ads.SetConfiguration(GameInfos::loadFromContent(contentDir));
  ads.SetProvider(std::make_unique<LocalAdProvider>());
  ads.Initialize();
}

}  // namespace velloro_sdk
