// The ad facade: what each request does with no provider, the minimum delay between
// interstitials on the wall clock, and the banner's backdrop.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/widgets/image.hpp"
#include "engine/widgets/rect_transform.hpp"
#include "game/services/advertisement_manager.hpp"
#include "game/services/internal_advertisement_manager.hpp"
#include "game/services/local_ad_provider.hpp"
#include "game/services/velloro_custom_constants.hpp"
#include "support/paths.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using velloro_internal::Advertisement;
using velloro_internal::AdvertisementManager;
using Clock = AdvertisementManager::WallClock;

/// A provider that answers as told and remembers what it was asked. With `deferBanner` the
/// banner reports back only when the test says so, as a network would, frames later.
class FakeProvider final : public velloro_sdk::AdvertisementBase {
 public:
  // Holds actions in the order they arrive. The two availability queries are not recorded, so
  // tests can ask them freely without changing the expected list.
  std::vector<std::string> asked;
  // The one answer for both kinds of ad: availability queries return it and the shown and rewarded
  // callbacks receive it.
  bool result = true;
  bool deferBanner = false;
  // Filled by ShowBanner when deferBanner is set. The test calls it to play the part of the
  // network confirming the banner.
  DoneCallback pendingBanner;

  std::string ConfigurationType() const override { return "fake"; }
  void Initialize() override {
    asked.push_back("Initialize");
    // This flag is inherited. The tests expect IsSdkInitialized to turn true once this has run,
    // and banner requests to wait until then.
    initialized_ = true;
  }
  bool IsInterstitialAvailable() override { return result; }
  void ShowInterstitial(ResultCallback onShown) override {
    asked.push_back("ShowInterstitial");
    if (onShown) onShown(result);
  }
  bool IsRewardedVideoAvailable() override { return result; }
  void ShowRewardedVideo(ResultCallback onRewardedFinished) override {
    asked.push_back("ShowRewardedVideo");
    if (onRewardedFinished) onRewardedFinished(result);
  }
  void ShowBanner(DoneCallback onShown) override {
    asked.push_back("ShowBanner");
    if (deferBanner)
      pendingBanner = std::move(onShown);
    else if (onShown)
      onShown();
  }
  // The callback is dropped, so a caller waiting on it hears nothing from this fake.
  void HideBanner(DoneCallback) override { asked.push_back("HideBanner"); }
  void ShowTestSuite() override { asked.push_back("ShowTestSuite"); }
  void RefreshUserConsent(bool) override { asked.push_back("RefreshUserConsent"); }
};

// The object behind Advertisement() is shared by the whole process, so the fixture strips it of
// provider and constants before each test and of provider and clock afterwards. Tests then install
// a fake, move `now` by hand and compare what callers were told with what reached the fake.
class Ads : public ::testing::Test {
 protected:
  Ads() {
    engine::Log::setEcho(false);
    Advertisement().SetProvider(nullptr);
    Advertisement().SetConstants(nullptr);
    // The lambda reads `now` afresh at each call, so a test moves time by assigning the member. It
    // captures this fixture, which is why the destructor must take the clock away again.
    Advertisement().SetClock([this] { return now; });
  }
  ~Ads() override {
    Advertisement().SetProvider(nullptr);
    Advertisement().SetClock(nullptr);
    engine::Log::setEcho(true);
  }
  // The facade owns the fake. The reference is taken before the move and holds only until the next
  // SetProvider, so fetch a new one after installing again.
  FakeProvider& install() {
    auto owned = std::make_unique<FakeProvider>();
    FakeProvider& fake = *owned;
    Advertisement().SetProvider(std::move(owned));
    return fake;
  }

  // A wall clock well past the zero date.
  Clock::time_point now = Clock::time_point{} + std::chrono::hours(24 * 365 * 50);
  engine::LogCapture log;
};

// Runs each request as a table row against an empty facade. A caller must still get its answer,
// because a game waiting on a callback that never comes would hang on the ad.
TEST_F(Ads, WithoutAProviderEveryRequestCompletesAsNotShownWithItsOwnLine) {
  const char* notPresent = AdvertisementManager::kNotPresent;
  const char* noPresent = AdvertisementManager::kNoPresent;
  struct Case {
    const char* name;
    std::function<std::optional<bool>()> request;  // what the request reported, if anything
    // Empty means that the request has nothing to report, as with Initialize. That is different
    // from false, where an answer came and it was no.
    std::optional<bool> result;
    const char* line;
  };
  auto& ads = Advertisement();
  const Case cases[] = {
      {"Initialize",
       [&] {
         ads.Initialize();
         return std::optional<bool>();
       },
       {},
       notPresent},
      {"IsInterstitialAvailable", [&] { return std::optional(ads.IsInterstitialAvailable()); },
       false, notPresent},
      {"IsRewardedVideoAvailable", [&] { return std::optional(ads.IsRewardedVideoAvailable()); },
       false, notPresent},
      {"ShowInterstitial",
       [&] {
         // Stays empty if the callback never runs, so a dropped callback cannot pass for a false
         // answer.
         std::optional<bool> got;
         ads.ShowInterstitial([&](bool shown) { got = shown; });
         return got;
       },
       false, notPresent},
      {"ShowRewardedVideo",
       [&] {
         std::optional<bool> got;
         ads.ShowRewardedVideo([&](bool rewarded) { got = rewarded; });
         return got;
       },
       false, noPresent},
      {"ShowBanner",
       [&] {
         // The banner callback carries no value, so true here means only that it was called: the
         // request completes even though no banner exists.
         std::optional<bool> got;
         ads.ShowBanner([&] { got = true; });
         return got;
       },
       true, notPresent},
      {"ShowTestSuite",
       [&] {
         ads.ShowTestSuite();
         return std::optional<bool>();
       },
       {},
       noPresent},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh capture for each case, so the count of one line belongs to this request alone.
    engine::LogCapture lines;
    EXPECT_EQ(c.request(), c.result);
    ASSERT_EQ(lines.lines().size(), 1u);
    EXPECT_EQ(lines.lines()[0].text, c.line);
    EXPECT_EQ(lines.lines()[0].level, engine::LogLevel::Info);
  }
  // Requests without callbacks, and the quiet ones, neither crash nor report.
  ads.ShowInterstitial({});
  ads.ShowRewardedVideo({});
  ads.ShowBanner({});
  // Opened only now, so that anything the three requests above logged is not counted against the
  // quiet ones.
  engine::LogCapture quiet;
  ads.HideBanner();
  ads.RefreshUserConsent(true);
  EXPECT_FALSE(ads.IsSdkInitialized());
  EXPECT_TRUE(quiet.lines().empty());
}

// Replays timed requests and checks both the caller's answer and what got through to the provider.
// The delay runs from the last ad shown, rewarded videos included, and its end counts as far
// enough: with a delay of 30, a request at 30 s passes. In the refusal case 31 s passes because it
// is measured from 0; measured from the refusal at 20 it would be 11 s and fail.
TEST_F(Ads, InterstitialsKeepTheirDistanceOnTheWallClock) {
  enum Kind { Interstitial, Rewarded };
  struct Request {
    // Counted from the start of the case, not from the request before.
    int atSeconds;
    Kind kind;
    bool reported;  // what the callback got
  };
  struct Case {
    const char* name;
    int delay;  // the constants' InterstitialDelay
    std::vector<Request> requests;
    std::vector<std::string> asked;  // what reached the provider
  };
  const Case cases[] = {
      {"ten seconds apart with the default delay",
       30,
       {{0, Interstitial, true}, {10, Interstitial, false}},
       {"ShowInterstitial"}},
      {"thirty seconds apart",
       30,
       {{0, Interstitial, true}, {30, Interstitial, true}},
       {"ShowInterstitial", "ShowInterstitial"}},
      {"a refusal does not restart the delay",
       30,
       {{0, Interstitial, true}, {20, Interstitial, false}, {31, Interstitial, true}},
       {"ShowInterstitial", "ShowInterstitial"}},
      {"a rewarded video five seconds before",
       30,
       {{0, Rewarded, true}, {5, Interstitial, false}},
       {"ShowRewardedVideo"}},
      {"a shorter authored delay",
       8,
       {{0, Interstitial, true}, {10, Interstitial, true}},
       {"ShowInterstitial", "ShowInterstitial"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Gives each case an empty `asked` list. The clock is not rewound: the second case starts 10 s
    // after the first one's interstitial, with a delay of 30, and still expects its first request
    // to be shown. The cases therefore rely on the time of the last ad not carrying over when the
    // provider and constants are replaced.
    FakeProvider& fake = install();
    velloro_sdk::VelloroCustomConstants constants;
    constants.InterstitialDelay = c.delay;
    // The facade receives a pointer to a local of this loop body, so it is set back to null before
    // the body ends.
    Advertisement().SetConstants(&constants);
    const Clock::time_point start = now;
    for (const Request& r : c.requests) {
      now = start + std::chrono::seconds(r.atSeconds);
      std::optional<bool> got;
      if (r.kind == Interstitial)
        Advertisement().ShowInterstitial([&](bool shown) { got = shown; });
      else
        Advertisement().ShowRewardedVideo([&](bool rewarded) { got = rewarded; });
      // An empty optional equals neither true nor false, so a callback that never ran fails here
      // as well.
      EXPECT_EQ(got, r.reported) << "at " << r.atSeconds << " s";
    }
    // A refused request must be stopped in the facade, so it is missing from this list.
    EXPECT_EQ(fake.asked, c.asked);
    Advertisement().SetConstants(nullptr);
  }
  // Refusals for coming too soon are silent, unlike the requests made with no provider.
  EXPECT_TRUE(log.lines().empty());
}

// With a provider in place the facade passes its answers on. Availability is asked before
// Initialize and still follows the fake, so it does not depend on the SDK being started.
TEST_F(Ads, AvailabilityAndTheRestAreTheProvidersAnswers) {
  FakeProvider& fake = install();
  fake.result = false;
  EXPECT_FALSE(Advertisement().IsInterstitialAvailable());
  fake.result = true;
  EXPECT_TRUE(Advertisement().IsRewardedVideoAvailable());
  EXPECT_FALSE(Advertisement().IsSdkInitialized());
  Advertisement().Initialize();
  EXPECT_TRUE(Advertisement().IsSdkInitialized());
  Advertisement().ShowTestSuite();
  Advertisement().RefreshUserConsent(false);
  EXPECT_EQ(fake.asked,
            (std::vector<std::string>{"Initialize", "ShowTestSuite", "RefreshUserConsent"}));
}

// Adds a running application with the shipped content and a data folder of its own. The component
// made by facade() passes banner requests on to the process-wide facade, where the fake receives
// them, and switches the backdrop object in the scene.
class Banner : public Ads {
 protected:
  // Built in the constructor body, when `dir` already has its value for config() to read.
  Banner() { app.emplace(config()); }
  engine::ApplicationConfig config() const {
    engine::ApplicationConfig c;
    c.contentDir = testsupport::contentDir();
    c.dataDir = dir.string();
    return c;
  }
  // Creates a scene and an object for the component. Each test calls it once and keeps the
  // reference.
  pintle_sdk::AdvertisementManager& facade() {
    engine::Scene& scene = app->scenes().createScene("ads");
    return scene.createObject("Ads").addComponent<pintle_sdk::AdvertisementManager>();
  }
  // Counts the rows through a separate read-only connection while the game is running. It returns
  // -1 when the file or table cannot be read, so that a failure is not mistaken for 0 reports.
  // Banner rows belong to no level, hence the empty level name.
  int bannerReports() {
    sqlite3* db = nullptr;
    int n = -1;
    if (sqlite3_open_v2((dir / "prefs.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
      sqlite3_stmt* q = nullptr;
      if (sqlite3_prepare_v2(db,
                             "SELECT COUNT(*) FROM analytics_reports WHERE event = 'BannerLoaded' "
                             "AND level_name = ''",
                             -1, &q, nullptr) == SQLITE_OK &&
          sqlite3_step(q) == SQLITE_ROW)
        n = sqlite3_column_int(q, 0);
      // The statement has to go before the connection, since sqlite3_close refuses while one is
      // open. Finalizing a null statement does nothing.
      sqlite3_finalize(q);
    }
    sqlite3_close(db);
    return n;
  }

  // The order of these members matters: `dir` is taken from the folder, and `app`, declared last,
  // is destroyed first, while its data folder still exists.
  const testsupport::TempDir folder_{"ads"};
  const fs::path dir = folder_.path();
  std::optional<engine::Application> app;
};

// Follows one request through its stages: held until the SDK is up, passed to the provider, then
// confirmed. Only the confirmation may show the backdrop, call the caller back and file the
// report, otherwise an empty bar would stand on screen with no ad over it.
TEST_F(Banner, TheBackdropWaitsForTheSdkAndShowsOnlyOnceTheProviderConfirms) {
  FakeProvider& fake = install();
  fake.deferBanner = true;
  pintle_sdk::AdvertisementManager& ads = facade();
  engine::SceneObject* backdrop = ads.BannerBackground();
  ASSERT_NE(backdrop, nullptr);
  EXPECT_FALSE(backdrop->activeSelf());
  // The backdrop is inactive at this point, so the search is told to take in inactive objects.
  auto* image = backdrop->getComponentInChildren<engine::widgets::Image>(true);
  ASSERT_NE(image, nullptr);
  const auto* rect = image->sceneObject().getComponent<engine::widgets::RectTransform>();
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->sizeDelta.y, 200.0f) << "the shipped BannerHeight";

  int done = 0;
  ads.ShowBanner(engine::Color::white(), [&] { ++done; });
  // Several frames pass to show that the early request is kept waiting, neither sent nor given up.
  for (int i = 0; i < 5; ++i) app->step(1.0 / 60);
  EXPECT_TRUE(fake.asked.empty()) << "not before the SDK is initialised";

  ads.Initialize();
  // One frame is enough for the waiting request to notice the SDK and go out by itself; the game
  // does not ask again.
  app->step(1.0 / 60);
  EXPECT_EQ(fake.asked, (std::vector<std::string>{"Initialize", "ShowBanner"}));
  EXPECT_FALSE(backdrop->activeSelf()) << "not before the provider confirms";
  EXPECT_EQ(done, 0);

  ASSERT_TRUE(fake.pendingBanner);
  fake.pendingBanner();
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(ads.BannerDisplayed());
  EXPECT_TRUE(backdrop->activeSelf());
  EXPECT_EQ(bannerReports(), 1);

  ads.HideBanner();
  EXPECT_EQ(fake.asked.back(), "HideBanner");
  EXPECT_FALSE(ads.BannerDisplayed());
  EXPECT_FALSE(backdrop->activeSelf());
  EXPECT_TRUE(log.errors().empty());
}

// SetBannerDisplayed acts on a change of its flag and not on the state of the backdrop object.
// Repeating the current value must not undo what other code did to the object.
TEST_F(Banner, SettingTheCurrentValueLeavesTheBackdropAlone) {
  install();
  pintle_sdk::AdvertisementManager& ads = facade();
  engine::SceneObject* backdrop = ads.BannerBackground();
  ASSERT_NE(backdrop, nullptr);
  backdrop->setActive(true);  // shown by someone else
  // The flag is already false, so nothing changes and the backdrop stays on.
  ads.SetBannerDisplayed(false);
  EXPECT_TRUE(backdrop->activeSelf());
  ads.SetBannerDisplayed(true);
  ads.SetBannerDisplayed(true);
  EXPECT_TRUE(backdrop->activeSelf());
  // This time the flag goes from true to false, so the backdrop is switched off.
  ads.SetBannerDisplayed(false);
  EXPECT_FALSE(backdrop->activeSelf());
}

// The provider can hold the banner callback longer than the component lives. The late confirmation
// must still reach the caller without relying on the destroyed component.
TEST_F(Banner, AConfirmationAfterTheFacadeIsGoneStillCompletesTheCaller) {
  FakeProvider& fake = install();
  fake.deferBanner = true;
  // Initialised directly on the fake, so the request below has no SDK to wait for and is pending
  // after one frame.
  fake.Initialize();
  pintle_sdk::AdvertisementManager& ads = facade();
  // The component makes itself the current facade, and the check after its destruction expects it
  // to have withdrawn again.
  EXPECT_EQ(velloro_sdk::Advertisement(), &ads);
  bool done = false;
  ads.ShowBanner([&] { done = true; });
  app->step(1.0 / 60);
  ASSERT_TRUE(fake.pendingBanner);
  app->destroyImmediate(ads.sceneObject());
  EXPECT_EQ(velloro_sdk::Advertisement(), nullptr);
  fake.pendingBanner();
  EXPECT_TRUE(done);
}

// Every run starts the desktop's local provider: that is detail, not news; the ads it "shows" are.
TEST(LocalAds, StartingIsADebugLineAndEachAdShownAnInfoLine) {
  // Used directly, without the shared facade, so no fixture is needed to clean up after it.
  velloro_sdk::LocalAdProvider provider;
  engine::LogCapture log;
  provider.Initialize();
  provider.ShowInterstitial({});
  ASSERT_EQ(log.lines().size(), 2u);
  // rfind with position 0 tests for a prefix only; what follows "ready for" is left open.
  EXPECT_EQ(log.lines()[0].text.rfind("Local ads: ready for", 0), 0u);
  EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Debug);
  EXPECT_EQ(log.lines()[1].text, "Local ads: interstitial shown");
  EXPECT_EQ(log.lines()[1].level, engine::LogLevel::Info);
}

}  // namespace
