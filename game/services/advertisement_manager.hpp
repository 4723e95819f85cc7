/// The publisher layer's public ad facade, a component reached through
/// `velloro_sdk::Advertisement()`: requests go to the internal manager, and the banner gets a
/// backdrop behind it.
#pragma once

#include <functional>

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/color.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"

namespace engine {
class SceneObject;
}

namespace pintle_sdk {

/// On creation it instantiates the "BannerBackground" template into its own scene, so that the
/// backdrop lives as long as the facade (the game makes both in the persistent scene, see
/// `installAdvertisement`), sizes its image to `BannerHeight` and hides it. The backdrop shows
/// only while the banner is shown.
class AdvertisementManager final : public engine::Component {
 public:
  static constexpr const char* kBackdropTemplate = "BannerBackground";

  static void reflect(engine::TypeInfo<AdvertisementManager>& t);

  void Initialize();
  bool IsInterstitialAvailable();
  bool IsRewardedVideoAvailable();
  void ShowInterstitial(std::function<void(bool)> onDone);
  void ShowRewardedVideo(std::function<void(bool)> rewardedFinished);
  void ShowTestSuite();

  /// Waits (checking once per frame) until the ad layer is initialised, then asks for the
  /// banner; once it is shown, calls `onDone` and shows the backdrop.
  void ShowBanner(std::function<void()> onDone = {});
  /// As `ShowBanner(onDone)`; the colour is not used.
  void ShowBanner(engine::Color bannerColor, std::function<void()> onDone = {});
  /// Hides the banner and its backdrop.
  void HideBanner();

  bool BannerDisplayed() const { return _bannerDisplayed; }
  /// Shows or hides the backdrop to match, when `displayed` differs from the current value.
  void SetBannerDisplayed(bool displayed);
  /// The backdrop's root object (null when its template could not be made).
  engine::SceneObject* BannerBackground() const;

  void onCreate() override;
  void onDestroy() override;

 private:
  engine::Routine showBannerWhenReady(std::function<void()> onDone);

  bool _bannerDisplayed = false;
  engine::Ref<engine::SceneObject> _bannerBackground;
};

}  // namespace pintle_sdk

namespace velloro_sdk {
/// The live facade (the one created last), or null when none exists.
pintle_sdk::AdvertisementManager* Advertisement();
}  // namespace velloro_sdk
