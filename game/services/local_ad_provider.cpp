#include "game/services/local_ad_provider.hpp"

#include <memory>
#include <utility>

#include "engine/assets/resources.hpp"
#include "engine/assets/scene_reader.hpp"
#include "engine/assets/template.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "game/services/ad_placeholder.hpp"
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

bool LocalAdProvider::IsRewardedVideoAvailable() {
  return initialized_ && !AdPlaceholder::Showing();
}

void LocalAdProvider::ShowRewardedVideo(ResultCallback onRewardedFinished) {
  AdPlaceholder* ad = Placeholder();
  const bool shown = ad && ad->Show([onRewardedFinished](bool watched) {
    engine::Log::info(watched ? "Local ads: rewarded video watched"
                              : "Local ads: rewarded video skipped");
    if (onRewardedFinished) onRewardedFinished(watched);
  });
  if (shown) {
    engine::Log::info("Local ads: rewarded video shown");
    return;
  }
  if (ad) engine::Log::info("Local ads: a rewarded video is already on screen");
  if (onRewardedFinished) onRewardedFinished(false);
}

AdPlaceholder* LocalAdProvider::Placeholder() {
  if (AdPlaceholder* ad = placeholder_.get()) return ad;
  engine::Application* app = engine::Application::currentOrNull();
  if (!app) {
    engine::Log::error("Local ads: no game is running to show a rewarded video in");
    return nullptr;
  }
  if (failedIn_ == app) return nullptr;
  engine::Scene& persistent = app->scenes().persistentScene();
  if (AdPlaceholder* found = persistent.findObjectOfType<AdPlaceholder>(true)) {
    placeholder_ = found;
    return found;
  }
  auto* tmpl = engine::Resources::load<engine::Template>(AdPlaceholder::kTemplate);
  engine::SceneObject* root = tmpl ? engine::instantiateInto(persistent, *tmpl) : nullptr;
  AdPlaceholder* ad = root ? root->getComponent<AdPlaceholder>() : nullptr;
  if (!ad) {
    failedIn_ = app;
    if (tmpl)
      engine::Log::error(std::string("Local ads: template '") + AdPlaceholder::kTemplate +
                         "' has no AdPlaceholder on its root; rewarded videos report not watched");
    if (root) app->destroy(*root);
    return nullptr;
  }
  placeholder_ = ad;
  return ad;
}

void LocalAdProvider::ShowBanner(DoneCallback onShown) {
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
  ads.SetConfiguration(GameInfos::loadFromContent(contentDir));
  ads.SetProvider(std::make_unique<LocalAdProvider>());
  ads.Initialize();
}

}  // namespace velloro_sdk
