/// The ad provider the publisher layer hands its requests to.
#pragma once

#include <functional>
#include <string>

#include "game/services/game_infos.hpp"

namespace velloro_sdk {

/// One ad network (or the local stand-in). Callbacks may come at once or on a later frame; they
/// are called on the main thread. A callback given as empty is not called.
class AdvertisementBase {
 public:
  using ResultCallback = std::function<void(bool)>;
  using DoneCallback = std::function<void()>;

  virtual ~AdvertisementBase() = default;

  /// Which kind of configuration the provider reads ("local" for the desktop stand-in).
  virtual std::string ConfigurationType() const = 0;
  const GameInfos& Configuration() const { return configuration_; }
  void SetConfiguration(GameInfos configuration) { configuration_ = std::move(configuration); }
  virtual bool IsInitialized() const { return initialized_; }

  virtual void Initialize() = 0;
  virtual bool IsInterstitialAvailable() = 0;
  /// Reports true when an interstitial was shown.
  virtual void ShowInterstitial(ResultCallback onShown) = 0;
  virtual bool IsRewardedVideoAvailable() = 0;
  /// Reports true when the video was watched to its reward.
  virtual void ShowRewardedVideo(ResultCallback onRewardedFinished) = 0;
  virtual void ShowBanner(DoneCallback onShown) = 0;
  virtual void HideBanner(DoneCallback onHidden) = 0;
  virtual void ShowTestSuite() = 0;
  virtual void RefreshUserConsent(bool result) = 0;

 protected:
  bool initialized_ = false;

 private:
  GameInfos configuration_;
};

}  // namespace velloro_sdk
