/// The publisher layer's ad manager: the delay between interstitials and the missing-provider
/// reports, in front of the configured provider. Reached through
/// `velloro_internal::Advertisement()`.
#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "game/services/advertisement_base.hpp"
#include "game/services/velloro_custom_constants.hpp"

namespace velloro_internal {

/// Without a provider every request completes at once (false, or no argument) after one
/// information line; nothing is shown. Main thread only.
class AdvertisementManager final : public velloro_sdk::AdvertisementBase {
 public:
  using WallClock = std::chrono::system_clock;
  static constexpr const char* kNotPresent = "Advertisement configuration not present";
  static constexpr const char* kNoPresent = "Advertisement configuration no present";

  AdvertisementManager();
  ~AdvertisementManager() override;

  /// Installs `provider` (null: none). The interstitial delay starts afresh.
  void SetProvider(std::unique_ptr<velloro_sdk::AdvertisementBase> provider);
  velloro_sdk::AdvertisementBase* Provider() const { return _advertisement.get(); }
  /// The wall clock the interstitial delay is measured on (tests step their own).
  void SetClock(std::function<WallClock::time_point()> clock);
  /// Constants to use; null: the shipped asset of the live application (defaults without one).
  void SetConstants(const velloro_sdk::VelloroCustomConstants* constants);
  const velloro_sdk::VelloroCustomConstants& Constants() const;

  std::string ConfigurationType() const override;
  /// The provider's answer; false without one.
  bool IsInitialized() const override { return IsSdkInitialized(); }
  bool IsSdkInitialized() const;

  /// Hands `Configuration()` to the provider and initialises it.
  void Initialize() override;
  bool IsInterstitialAvailable() override;
  /// Refused (false, the provider is not asked) until `InterstitialDelay` seconds have passed
  /// since the last interstitial or rewarded video reported back.
  void ShowInterstitial(ResultCallback onShown) override;
  bool IsRewardedVideoAvailable() override;
  /// Restarts the interstitial delay when the provider reports back.
  void ShowRewardedVideo(ResultCallback onRewardedFinished) override;
  /// Reports the banner to analytics when the provider has shown it, then calls `onShown`.
  void ShowBanner(DoneCallback onShown) override;
  /// `onHidden` is not passed on: the provider hides without reporting back.
  void HideBanner(DoneCallback onHidden = {}) override;
  void ShowTestSuite() override;
  void RefreshUserConsent(bool result) override;

 private:
  WallClock::time_point now() const;

  std::unique_ptr<velloro_sdk::AdvertisementBase> _advertisement;
  // The zero date: long enough ago that the first interstitial is never held back.
  WallClock::time_point _lastInterstitialShowed{};
  std::function<WallClock::time_point()> clock_;
  const velloro_sdk::VelloroCustomConstants* constants_ = nullptr;
};

/// The process-wide manager (the publisher's static `Advertisement`).
AdvertisementManager& Advertisement();

}  // namespace velloro_internal
