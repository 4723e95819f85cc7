/// The desktop build's stand-in ad provider: it "shows" ads by logging them and reports back at
/// once, so that the whole flow can be played without an ad network.
#pragma once

#include <string>

#include "game/services/advertisement_base.hpp"

namespace velloro_sdk {

/// Everything is available once initialised; interstitials report shown, rewarded videos report
/// rewarded.
class LocalAdProvider final : public AdvertisementBase {
 public:
  std::string ConfigurationType() const override { return "local"; }

  void Initialize() override;
  bool IsInterstitialAvailable() override { return initialized_; }
  void ShowInterstitial(ResultCallback onShown) override;
  bool IsRewardedVideoAvailable() override { return initialized_; }
  void ShowRewardedVideo(ResultCallback onRewardedFinished) override;
  void ShowBanner(DoneCallback onShown) override;
  void HideBanner(DoneCallback onHidden) override;
  void ShowTestSuite() override;
  void RefreshUserConsent(bool result) override;

  bool BannerShown() const { return bannerShown_; }

 private:
  bool bannerShown_ = false;
};

/// Installs a `LocalAdProvider` (configured from content/publisher.json under `contentDir`) as
/// the publisher layer's provider and initialises it. For the desktop program.
void installLocalAdProvider(const std::string& contentDir);

}  // namespace velloro_sdk
