/*
 * Stands between the game and the installed ad provider, spacing out interstitials and answering
 * requests when there is no provider. Calls pass the guards here and go on to `_advertisement`;
 * results come back through lambdas that run the caller's callback and also restart the delay or
 * report to analytics. Interstitials and rewarded videos share one time stamp,
 * `_lastInterstitialShowed`. The provider and the configuration must both be set before
 * `Initialize`, which hands the one to the other.
 */
#include "game/services/internal_advertisement_manager.hpp"

#include <utility>

#include "engine/assets/asset_database.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "game/services/analytics_reports.hpp"

namespace velloro_internal {

using velloro_sdk::VelloroCustomConstants;

AdvertisementManager::AdvertisementManager() : clock_([] { return WallClock::now(); }) {}
AdvertisementManager::~AdvertisementManager() = default;

void AdvertisementManager::SetProvider(std::unique_ptr<velloro_sdk::AdvertisementBase> provider) {
  _advertisement = std::move(provider);
  // Back to the clock's zero point, so the new provider's first interstitial does not wait out an
  // ad shown by the old one.
  _lastInterstitialShowed = {};
}

void AdvertisementManager::SetClock(std::function<WallClock::time_point()> clock) {
  // An empty function falls back to the system clock; stored as it is, it would make `now` throw
  // std::bad_function_call.
  clock_ = clock ? std::move(clock) : [] { return WallClock::now(); };
}

void AdvertisementManager::SetConstants(const VelloroCustomConstants* constants) {
  constants_ = constants;
}

// Constants set by hand win, then the live application's asset, then the defaults. The choice is
// made afresh on each call, and the static keeps the fallback reference valid after the return.
const VelloroCustomConstants& AdvertisementManager::Constants() const {
  static const VelloroCustomConstants defaults;
  if (constants_) return *constants_;
  if (engine::Application* app = engine::Application::currentOrNull())
    if (auto* shipped = app->subsystem<engine::AssetDatabase>().load<VelloroCustomConstants>(
            VelloroCustomConstants::kAssetPath))
      return *shipped;
  return defaults;
}

AdvertisementManager::WallClock::time_point AdvertisementManager::now() const {
  return clock_();
}

std::string AdvertisementManager::ConfigurationType() const {
  return _advertisement ? _advertisement->ConfigurationType() : std::string();
}

bool AdvertisementManager::IsSdkInitialized() const {
  return _advertisement && _advertisement->IsInitialized();
}

void AdvertisementManager::Initialize() {
  if (!_advertisement) {
    engine::Log::info(kNotPresent);
    return;
  }
  // The configuration goes in first because a provider may read it while initialising, as
  // `LocalAdProvider` does for its log line.
  _advertisement->SetConfiguration(Configuration());
  _advertisement->Initialize();
}

bool AdvertisementManager::IsInterstitialAvailable() {
  if (!_advertisement) {
    engine::Log::info(kNotPresent);
    return false;
  }
  return _advertisement->IsInterstitialAvailable();
}

void AdvertisementManager::ShowInterstitial(ResultCallback onShown) {
  if (!_advertisement) {
    if (onShown) onShown(false);
    engine::Log::info(kNotPresent);
    return;
  }
  const double since = std::chrono::duration<double>(now() - _lastInterstitialShowed).count();
  // With a delay of 30 and the last ad reported at second 100, a request at 129 is refused (29 <
  // 30) and one at 130 goes through.
  if (since < Constants().InterstitialDelay) {
    if (onShown) onShown(false);
    return;
  }
  _advertisement->ShowInterstitial([this, onShown = std::move(onShown)](bool shown) {
    if (onShown) onShown(shown);
    // Stamped when the ad reports back, not when it is requested, so the ad's own running time
    // does not use up the delay. A false result restarts it too.
    _lastInterstitialShowed = now();
  });
}

bool AdvertisementManager::IsRewardedVideoAvailable() {
  if (!_advertisement) {
    engine::Log::info(kNotPresent);
    return false;
  }
  return _advertisement->IsRewardedVideoAvailable();
}

void AdvertisementManager::ShowRewardedVideo(ResultCallback onRewardedFinished) {
  if (!_advertisement) {
    if (onRewardedFinished) onRewardedFinished(false);
    engine::Log::info(kNoPresent);
    return;
  }
  // A rewarded video is not held back by the delay, but its report restarts the delay for
  // interstitials.
  _advertisement->ShowRewardedVideo(
      [this, onRewardedFinished = std::move(onRewardedFinished)](bool isRewarded) {
        if (onRewardedFinished) onRewardedFinished(isRewarded);
        _lastInterstitialShowed = now();
      });
}

void AdvertisementManager::ShowBanner(DoneCallback onShown) {
  if (!_advertisement) {
    if (onShown) onShown();
    engine::Log::info(kNotPresent);
    return;
  }
  // The analytics event goes out before the caller is told, and only once the provider calls back.
  _advertisement->ShowBanner([onShown = std::move(onShown)] {
    velloro_sdk::AnalyticsReport report;
    report.event = "BannerLoaded";  // no placement: the level fields stay empty
    velloro_sdk::AnalyticsReports().report(report);
    if (onShown) onShown();
  });
}

void AdvertisementManager::HideBanner(DoneCallback /*onHidden*/) {
  if (_advertisement) _advertisement->HideBanner({});
}

void AdvertisementManager::ShowTestSuite() {
  if (!_advertisement) {
    engine::Log::info(kNoPresent);
    return;
  }
  _advertisement->ShowTestSuite();
}

void AdvertisementManager::RefreshUserConsent(bool result) {
  if (_advertisement) _advertisement->RefreshUserConsent(result);
}

AdvertisementManager& Advertisement() {
  static AdvertisementManager manager;
  return manager;
}

}  // namespace velloro_internal
