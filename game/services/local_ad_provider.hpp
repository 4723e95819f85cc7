/// The desktop build's stand-in ad provider, so that the whole flow can be played without an ad
/// network: rewarded videos show a placeholder ad screen; the rest is logged and reports back at
/// once.
#pragma once

#include <string>

#include "engine/core/ref.hpp"
#include "game/services/advertisement_base.hpp"

namespace engine {
class Application;
}

namespace velloro_sdk {

class AdPlaceholder;

/// Everything is available once initialised (a rewarded video while none is on screen);
/// interstitials report shown. A rewarded video shows the "ad_placeholder" template, made once
/// in the persistent scene of the running game, and reports what the player did with it (true
/// only when watched to the end and closed); it reports false at once when one is already on
/// screen or the placeholder cannot be made.
class LocalAdProvider final : public AdvertisementBase {
 public:
  std::string ConfigurationType() const override { return "local"; }

  void Initialize() override;
  bool IsInterstitialAvailable() override { return initialized_; }
  void ShowInterstitial(ResultCallback onShown) override;
  bool IsRewardedVideoAvailable() override;
  void ShowRewardedVideo(ResultCallback onRewardedFinished) override;
  void ShowBanner(DoneCallback onShown) override;
  void HideBanner(DoneCallback onHidden) override;
  void ShowTestSuite() override;
  void RefreshUserConsent(bool result) override;

  bool BannerShown() const { return bannerShown_; }
  /// The placeholder ad of the running game (made on first use); null when it cannot be made.
  AdPlaceholder* Placeholder();

 private:
  bool bannerShown_ = false;
  engine::Ref<AdPlaceholder> placeholder_;
  const engine::Application* failedIn_ = nullptr;  // said once per game that it cannot be made
};

/// Installs a `LocalAdProvider` (configured from content/publisher.json under `contentDir`) as
/// the publisher layer's provider and initialises it. For the desktop program.
void installLocalAdProvider(const std::string& contentDir);

}  // namespace velloro_sdk
