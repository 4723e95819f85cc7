// The desktop game's ads: the facade made at start-up outlives every scene, and a rewarded video
// is a placeholder ad screen that counts down on real time and pays only when it is watched to
// the end and closed.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/screen.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_script.hpp"
#include "engine/widgets/button.hpp"
#include "engine/widgets/canvas.hpp"
#include "engine/widgets/rect_transform.hpp"
#include "engine/widgets/text_label.hpp"
#include "engine/widgets/widget_system.hpp"
#include "game/services/ad_placeholder.hpp"
#include "game/services/advertisement_manager.hpp"
#include "game/services/install_advertisement.hpp"
#include "game/services/internal_advertisement_manager.hpp"
#include "support/paths.hpp"

namespace {

using velloro_sdk::AdPlaceholder;

// One frame at 60 per second. run() turns seconds into whole steps of this length.
constexpr double kDt = 1.0 / 60;

// Starts the game's own ad set-up on two empty scenes. Tests ask through the current facade with
// show(), reach the ad screen with ad(), let time pass with run() and read the answers in
// `results`, where true means a reward is due.
class DesktopAds : public ::testing::Test {
 protected:
  static engine::ApplicationConfig config() {
    engine::ApplicationConfig c;
    c.contentDir = testsupport::contentDir();
    return c;
  }
  DesktopAds() {
    engine::Log::setEcho(false);
    // The screen size is process-wide state. It is fixed here so that layout and tap positions do
    // not depend on the machine, and reset in the destructor.
    engine::Screen::setSize(540, 960);
    // Two plain screens to move between.
    for (const char* name : {"first", "second"})
      app.scenes().registerScene(name, [name](engine::Scene& s) { s.createObject(name); });
    app.scenes().setBuildList({"first", "second"});
    facade = velloro_sdk::installAdvertisement(app, app.config().contentDir);
  }
  ~DesktopAds() override {
    // The provider also outlives the test. It is removed here, before the members are destroyed,
    // so the next test starts without one.
    velloro_internal::Advertisement().SetProvider(nullptr);
    engine::Screen::reset();
    engine::Log::setEcho(true);
  }

  /// Asks for a rewarded video as the game does; the result lands in `results`.
  void show() {
    ASSERT_NE(velloro_sdk::Advertisement(), nullptr);
    velloro_sdk::Advertisement()->ShowRewardedVideo([this](bool r) { results.push_back(r); });
  }
  // Throws because it must return a reference: the ASSERT macros work only in functions returning
  // void. A missing ad then ends the test with a message instead of a null access.
  AdPlaceholder& ad() {
    AdPlaceholder* shown = AdPlaceholder::Showing();
    if (!shown) throw std::runtime_error("no ad on screen");
    return *shown;
  }
  std::string countdown() {
    return ad()
        .sceneObject()
        .transform()
        .find("Countdown")
        ->sceneObject()
        .getComponent<engine::widgets::TextLabel>()
        ->text();
  }
  void run(double seconds) {
    // Rounded because the quotient may fall just short of a whole number, and cutting it off would
    // lose the last frame. 5 s gives 300 steps.
    for (long i = std::lround(seconds / kDt); i > 0; --i) app.step(kDt);
  }
  /// A tap of the pointer on the middle of `button`, as the player makes it.
  void tap(engine::widgets::Button& button) {
    // Brings the rectangles up to date first, since a button that has just been shown may not have
    // been laid out yet.
    app.subsystem<engine::widgets::WidgetSystem>().layout();
    const engine::Transform& t = button.sceneObject().transform();
    const engine::Vec2 c = button.rectTransform()->rect().center();
    // The centre goes from the button's own space to world space and then through its canvas to a
    // screen pixel, which is what the pointer input takes.
    const engine::Vec3 pixel = engine::widgets::Canvas::screenCanvasOf(t)->worldToScreenPoint(
        t.transformPoint({c.x, c.y, 0}));
    auto& input = app.subsystem<engine::Input>();
    // Press and release each get a frame of their own so that the button sees both. A tap
    // therefore moves time on by two frames.
    input.drivePointer(pixel.xy(), true);
    app.step(kDt);
    input.drivePointer(pixel.xy(), false);
    app.step(kDt);
    input.stopDriving();
  }

  engine::Application app{config()};
  // Declared after `app`, so it starts listening once the application has been built. The set-up
  // of the ads in the constructor body is covered.
  engine::LogCapture log;
  std::vector<bool> results;
  pintle_sdk::AdvertisementManager* facade = nullptr;
};

// Loading a scene must not take the facade, the backdrop or a running ad with it, so all of them
// are expected in the persistent scene. The same pointers are checked after each load, which rules
// out a new set being made.
TEST_F(DesktopAds, TheFacadeAndItsBackdropOutliveEveryLoad) {
  ASSERT_NE(facade, nullptr);
  EXPECT_EQ(velloro_sdk::Advertisement(), facade);
  EXPECT_TRUE(app.scenes().isPersistent(facade->scene()));
  engine::SceneObject* backdrop = facade->BannerBackground();
  ASSERT_NE(backdrop, nullptr);
  EXPECT_TRUE(app.scenes().isPersistent(backdrop->scene()));
  EXPECT_FALSE(backdrop->activeSelf());
  EXPECT_EQ(velloro_sdk::installAdvertisement(app, app.config().contentDir), facade)
      << "a second call keeps it";

  // Shown before the first load, so the loop checks that the banner's state survives and not only
  // its objects.
  facade->ShowBanner();
  for (const char* scene : {"first", "second"}) {
    SCOPED_TRACE(scene);
    ASSERT_TRUE(app.scenes().loadScene(scene));
    app.step(kDt);
    EXPECT_EQ(app.scenes().activeScene()->name(), scene);
    EXPECT_EQ(velloro_sdk::Advertisement(), facade);
    EXPECT_EQ(facade->BannerBackground(), backdrop);
    EXPECT_TRUE(facade->BannerDisplayed());
    EXPECT_TRUE(backdrop->activeInHierarchy()) << "the banner's backdrop is still shown";
  }

  // An ad that runs across a load goes on and still pays.
  show();
  // 2 s before the load and 3 s after it make up the full 5, so the countdown must neither stop
  // nor restart when the scene changes.
  run(2);
  ASSERT_TRUE(app.scenes().loadScene("first"));
  run(3);
  ASSERT_TRUE(ad().Finished());
  ad().Close();
  EXPECT_EQ(results, std::vector<bool>{true});
  EXPECT_TRUE(log.errors().empty());
}

// Walks through one whole ad. The answer is given on closing and not when the countdown ends, and
// until then the only button offered is the one to skip.
TEST_F(DesktopAds, PaysOnlyOnceWatchedToTheEndAndClosed) {
  ASSERT_TRUE(facade->IsRewardedVideoAvailable());
  show();
  ASSERT_NE(AdPlaceholder::Showing(), nullptr);
  EXPECT_TRUE(app.scenes().isPersistent(ad().scene()));
  // An ad on screen makes the next one unavailable until it is gone.
  EXPECT_FALSE(facade->IsRewardedVideoAvailable());
  EXPECT_EQ(countdown(), "Reward in 5");
  EXPECT_TRUE(ad().SkipButton()->sceneObject().activeInHierarchy());
  EXPECT_FALSE(ad().CloseButton()->sceneObject().activeInHierarchy());

  run(3);
  // 5 s less the 3 that have passed.
  EXPECT_EQ(countdown(), "Reward in 2");
  ad().Close();  // not yet
  EXPECT_TRUE(results.empty());

  run(2);
  EXPECT_EQ(countdown(), "Reward earned");
  EXPECT_FALSE(ad().SkipButton()->sceneObject().activeInHierarchy());
  ASSERT_TRUE(ad().CloseButton()->sceneObject().activeInHierarchy());
  run(1);
  EXPECT_TRUE(results.empty()) << "not paid before it is closed";

  // The address is kept to show that closing only hides the object, and that the next ad uses it
  // again with a fresh countdown.
  AdPlaceholder* placeholder = &ad();
  tap(*ad().CloseButton());
  EXPECT_EQ(results, std::vector<bool>{true});
  EXPECT_EQ(AdPlaceholder::Showing(), nullptr);
  EXPECT_FALSE(placeholder->sceneObject().activeSelf());

  // The next one starts afresh on the same screen.
  show();
  EXPECT_EQ(&ad(), placeholder);
  EXPECT_EQ(countdown(), "Reward in 5");
  // The game shutting down under it tells no one.
  app.scenes().unloadAll();
  // Still the one answer from the first ad: the second was cut off by the unloading and its
  // callback was not called, not even with false.
  EXPECT_EQ(results, std::vector<bool>{true});
  EXPECT_TRUE(log.errors().empty());
}

// Each way out must answer false exactly once. The cases share one application, so each also
// checks that the ad screen can be used again after the one before.
TEST_F(DesktopAds, DismissedBeforeTheEndItPaysNothing) {
  enum How { SkipButton, BackKey, SkipInCode, TakenAway };
  struct Case {
    const char* name;
    How how;
  };
  const Case cases[] = {{"the skip button", SkipButton},
                        {"the back key", BackKey},
                        {"Skip from code", SkipInCode},
                        {"the overlay taken away", TakenAway}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    results.clear();
    show();
    run(2);
    switch (c.how) {
      case SkipButton:
        tap(*ad().SkipButton());
        break;
      case BackKey: {
        engine::InputScript script;
        // Numbers are frames of the script: the key goes down in the first step and up in the
        // second.
        script.keyDown(0, *engine::InputScript::keyFromName("Escape"));
        script.keyUp(1, *engine::InputScript::keyFromName("Escape"));
        app.subsystem<engine::Input>().play(script);
        app.step(kDt);
        // The ad keeps hold of the key for the rest of the frame in which it closes. Without that,
        // the same press could also act on the screen below. It lets go in the next step.
        EXPECT_TRUE(AdPlaceholder::HoldsBackKey()) << "the screens beneath leave it alone";
        app.step(kDt);
        EXPECT_FALSE(AdPlaceholder::HoldsBackKey());
        break;
      }
      case SkipInCode:
        ad().Skip();
        break;
      case TakenAway:
        // Code may switch the overlay off without calling Skip. That counts as a dismissal too, so
        // the caller is not left waiting.
        ad().setEnabled(false);
        break;
    }
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_EQ(AdPlaceholder::Showing(), nullptr);
    // 2 s and 4 more go past the 5 s end, where a countdown still running would have given a
    // second answer.
    run(4);
    EXPECT_EQ(results, std::vector<bool>{false}) << "and nothing more at the end";
    if (c.how == TakenAway) {
      // A disabled ad is no longer found through Showing(), so it is looked up in the persistent
      // scene and enabled again. Otherwise a case added after this one would get a dead overlay.
      auto* placeholder = app.scenes().persistentScene().findObjectOfType<AdPlaceholder>(true);
      ASSERT_NE(placeholder, nullptr);
      placeholder->setEnabled(true);
    }
  }
}

// With a time scale of 0 the steps leave the game clock at 0 but still count as real time. A
// countdown on game time would never end while the game is paused.
TEST_F(DesktopAds, CountsDownOnRealTimeWhileTheGameIsPaused) {
  app.time().setTimeScale(0);
  show();
  run(5);
  EXPECT_EQ(app.time().time(), 0) << "the game clock stood still";
  ASSERT_TRUE(ad().Finished());
  EXPECT_EQ(countdown(), "Reward earned");
  // The back key after the end closes it as the button does.
  engine::InputScript script;
  // Only the press is scripted, so the ad must close on key down without waiting for the release.
  script.keyDown(0, *engine::InputScript::keyFromName("Escape"));
  app.subsystem<engine::Input>().play(script);
  app.step(kDt);
  EXPECT_EQ(results, std::vector<bool>{true});
}

// The refused caller gets false at once, while the first ad keeps both its callback and its
// remaining time.
TEST_F(DesktopAds, ASecondRequestWhileOneIsOnScreenIsRefusedAndTheFirstGoesOn) {
  show();
  run(1);
  show();
  EXPECT_EQ(results, std::vector<bool>{false});
  // 5 s less the 1 that has passed. The tolerance takes up the rounding of 60 small steps.
  EXPECT_NEAR(ad().SecondsLeft(), 4, 1e-4) << "the first keeps its countdown";
  run(4);
  ad().Close();
  // The order is the order of answering: the refusal came first, and the reward of the earlier
  // request followed when its ad was closed.
  EXPECT_EQ(results, (std::vector<bool>{false, true}));
}

}  // namespace
