/// The publisher layer's tuning constants, an asset read from content/assets/publisher/.
#pragma once

#include "engine/assets/asset.hpp"
#include "engine/assets/reflect_fwd.hpp"

namespace velloro_sdk {

class VelloroCustomConstants : public engine::Asset {
 public:
  /// Where the shipped constants live.
  static constexpr const char* kAssetPath = "assets/publisher/constants";

  /// Seconds that must pass after an interstitial or rewarded video before the next
  /// interstitial.
  int InterstitialDelay = 30;
  /// Pixels of the banner's backdrop.
  int BannerHeight = 200;

  static void reflect(engine::TypeInfo<VelloroCustomConstants>& t);
};

}  // namespace velloro_sdk
