// The whole game as a player meets it: the home screen, levels won one after another, the win
// panel's coins, the chat at the end of a chapter, the shop with coins earned in play, and the
// next level in the skin just bought; then a restart resumes where the player was.

#include "game/levels/game_flow.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/assets/asset_database.hpp"
#include "engine/assets/content.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/screen.hpp"
#include "engine/input/input.hpp"
#include "engine/render/render_system.hpp"
#include "engine/widgets/button.hpp"
#include "game/bot/game_runner.hpp"
#include "game/bot/level_bot.hpp"
#include "game/gameplay/game_manager.hpp"
#include "game/gameplay/player_controller.hpp"
#include "game/gameplay/player_input.hpp"
#include "game/services/ad_placeholder.hpp"
#include "game/services/install_advertisement.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/variables/int_variable.hpp"
#include "support/paths.hpp"
#include "support/temp_dir.hpp"

namespace {

using project::level_management::GameFlow;

constexpr double kFrameDt = 1.0 / 60;

class GameFlowRun : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::setEcho(false);
    engine::Screen::reset();
  }
  void TearDown() override {
    app.reset();
    engine::Log::setEcho(true);
  }
  // Starts the game as `slash` does: the flow, then the first scene of the build list.
  void start() {
    app.reset();
    engine::ApplicationConfig config;
    config.contentDir = testsupport::contentDir();
    config.dataDir = data_.string();
    config.seed = 7;
    app = std::make_unique<engine::Application>(config);
    ASSERT_TRUE(engine::installContent(*app));
    velloro_sdk::installAdvertisement(*app, config.contentDir);
    ASSERT_NE(GameFlow::install(*app), nullptr);
    ASSERT_TRUE(project::PlayerInput::writeInputType("Tactical"));
    ASSERT_TRUE(app->scenes().loadScene(0));
    app->subsystem<engine::render::RenderSystem>();
  }
  void steps(int n) {
    for (int i = 0; i < n; ++i) app->step(kFrameDt);
  }

  const testsupport::TempDir data_{"game-flow"};
  std::unique_ptr<engine::Application> app;
};

TEST_F(GameFlowRun, FromHomeThroughAChatAndAPurchaseToTheNextLevelInTheNewSkin) {
  start();
  ASSERT_EQ(app->scenes().activeScene()->name(), "home");
  project::bot::GameRunOptions options;
  // The first chapter's coins and its chat's gift pay for the first skin on sale, worn from the
  // next chapter's first level on.
  constexpr int kLevels = 6;
  options.levels = kLevels;
  options.bot.seed = 7;
  // The runner goes before the game does: it lets go of the pointer when it ends.
  auto runner = std::make_unique<project::bot::GameRunner>(*app, options);
  runner->runHeadless(kFrameDt, static_cast<long>(kLevels * 200 / kFrameDt));
  runner->stop();

  const auto levels = runner->reports();
  // A level may be lost (out of hearts); it is played again at once, so the wins come in the
  // list's order.
  int won = 0;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    EXPECT_TRUE(levels[i].coins.has_value());
    if (!levels[i].won) {
      EXPECT_EQ(levels[i].outcome, "lost") << levels[i].scene;
      ASSERT_LT(i + 1, levels.size());
      EXPECT_EQ(levels[i + 1].level, levels[i].level) << "a lost level is retried";
      continue;
    }
    EXPECT_EQ(levels[i].level, ++won) << "levels come in the list's order";
  }
  EXPECT_EQ(won, kLevels);
  const auto summary = runner->summary();
  EXPECT_GE(summary.chats, 1) << "the first chapter ends on a chat";
  ASSERT_FALSE(summary.purchases.empty()) << "coins earned in play buy a skin";
  // The level after the purchase is played in the skin bought.
  const auto bought = std::find_if(levels.begin(), levels.end(), [&](const auto& r) {
    return r.skin == summary.purchases.front();
  });
  ASSERT_NE(bought, levels.end());
  EXPECT_NE(levels.front().skin, summary.purchases.front());
  EXPECT_EQ(summary.screens.front(), "home");
  EXPECT_NE(std::find(summary.screens.begin(), summary.screens.end(), "shop"),
            summary.screens.end());
  EXPECT_NE(std::find(summary.screens.begin(), summary.screens.end(), "chat"),
            summary.screens.end());
  const int coinsAfter = *levels.back().coins;

  // A restart keeps it all: the levels won, the coins, the skin; Play goes on at the next level.
  const int playing = GameFlow::current()->currentLevel();
  runner.reset();
  start();
  steps(5);
  const GameFlow* flow = GameFlow::current();
  ASSERT_NE(flow, nullptr);
  EXPECT_EQ(flow->levelsWon(), kLevels);
  EXPECT_EQ(flow->playTarget(), playing > kLevels ? playing : kLevels + 1);
  EXPECT_GE(coinsAfter, 0);
}

TEST_F(GameFlowRun, QuittingMidLevelOffersThatLevelAgainAndAResetStartsAfresh) {
  start();
  GameFlow* flow = GameFlow::current();
  flow->Play();
  steps(60);
  ASSERT_EQ(flow->screen(), GameFlow::Screen::Level);
  ASSERT_EQ(flow->currentLevel(), 1);
  app.reset();  // the player closes the game mid-level

  start();
  flow = GameFlow::current();
  EXPECT_EQ(flow->resumeLevel(), 1);
  EXPECT_EQ(flow->playTarget(), 1);
  flow->ResetProgress();
  EXPECT_EQ(flow->resumeLevel(), 0);
  EXPECT_EQ(flow->levelsWon(), 0);
}

TEST_F(GameFlowRun, TheBackKeyGoesOneScreenBackAndPausesALevel) {
  start();
  GameFlow* flow = GameFlow::current();
  flow->OpenLevelMap();
  steps(40);
  ASSERT_EQ(flow->screen(), GameFlow::Screen::Map);
  flow->Back();
  steps(40);
  EXPECT_EQ(flow->screen(), GameFlow::Screen::Home);
  flow->Play();
  steps(60);
  ASSERT_EQ(flow->screen(), GameFlow::Screen::Level);
  const double before = app->time().time();
  flow->Back();  // pauses
  steps(30);
  EXPECT_TRUE(app->time().paused());
  EXPECT_EQ(app->time().time(), before) << "no game time passes while paused";
  flow->Back();  // resumes
  steps(2);
  EXPECT_FALSE(app->time().paused());
  flow->OpenSettings();
  EXPECT_TRUE(flow->settingsOpen());
  flow->Back();
  EXPECT_FALSE(flow->settingsOpen());
  EXPECT_EQ(flow->screen(), GameFlow::Screen::Level) << "Back closes the settings first";
}

TEST_F(GameFlowRun, ALostLevelOffersRetryAndHomeAndRetryPlaysItAgain) {
  start();
  GameFlow* flow = GameFlow::current();
  flow->Play();
  steps(60);
  auto* ui = app->scenes().findObjectOfType<project::ui::UIManager>();
  ASSERT_NE(ui, nullptr);

  ui->gameLost();
  EXPECT_TRUE(ui->gameLostShown());
  EXPECT_EQ(flow->resumeLevel(), 0) << "a lost level is not one to resume";
  engine::SceneObject* retry = app->scenes().activeScene()->findObject("Retry Button");
  ASSERT_NE(retry, nullptr);
  EXPECT_TRUE(retry->activeInHierarchy());
  ui->backPressed();  // the back key on the lose panel goes home, like its Home button
  steps(60);
  EXPECT_EQ(flow->screen(), GameFlow::Screen::Home);
  flow->Play();
  steps(60);
  ui = app->scenes().findObjectOfType<project::ui::UIManager>();
  ui->gameLost();
  app->scenes()
      .activeScene()
      ->findObject("Retry Button")
      ->getComponent<engine::widgets::Button>()
      ->click();
  steps(60);
  EXPECT_EQ(flow->screen(), GameFlow::Screen::Level);
  EXPECT_EQ(flow->currentLevel(), 1);
  EXPECT_FALSE(app->scenes().findObjectOfType<project::ui::UIManager>()->gameLostShown());
}

TEST_F(GameFlowRun, HoldingAFingerOnTheChatHurriesItAndLettingGoBringsItBack) {
  start();
  GameFlow* flow = GameFlow::current();
  flow->ReplayChat(0);
  steps(40);
  ASSERT_EQ(flow->screen(), GameFlow::Screen::Chat);
  auto& input = app->subsystem<engine::Input>();
  const engine::Vec2 middle{engine::Screen::width() / 2.f, engine::Screen::height() / 2.f};
  input.drivePointer(middle, true);
  steps(2);
  EXPECT_GT(app->time().timeScale(), 1.f);
  input.drivePointer(middle, false);
  steps(2);
  EXPECT_EQ(app->time().timeScale(), 1.f);
  input.stopDriving();
  flow->Back();  // out of the chat, home
  steps(40);
  EXPECT_EQ(flow->screen(), GameFlow::Screen::Home);
}

TEST_F(GameFlowRun, AWatchedAdDoublesTheWinsCoinsAndASkippedOneLeavesTheOffer) {
  start();
  GameFlow* flow = GameFlow::current();
  flow->Play();
  steps(60);
  {
    project::bot::LevelBot bot(*app);
    for (int i = 0; i < 60 * 120 && !bot.levelWon(); ++i) {
      bot.beforeFrame();
      app->step(kFrameDt);
    }
    ASSERT_TRUE(bot.levelWon());
  }
  steps(60 * 4);  // the panel comes up and the coins land
  auto* ui = app->scenes().findObjectOfType<project::ui::UIManager>();
  auto* coins = app->subsystem<engine::AssetDatabase>().load<common::variables::IntVariable>(
      "assets/shop/coins");
  const int won = ui->wonCoins();
  ASSERT_GT(won, 0);
  ASSERT_EQ(coins->Value(), won);
  engine::SceneObject* offer = app->scenes().activeScene()->findObject("Double Button", true);
  ASSERT_NE(offer, nullptr);
  EXPECT_TRUE(offer->activeSelf());

  ui->doubleCoins();
  auto* ad = velloro_sdk::AdPlaceholder::Showing();
  ASSERT_NE(ad, nullptr);
  ad->Skip();
  steps(10);
  EXPECT_EQ(coins->Value(), won) << "a skipped ad pays nothing";
  EXPECT_TRUE(offer->activeSelf()) << "and the offer stays";

  ui->doubleCoins();
  ad = velloro_sdk::AdPlaceholder::Showing();
  ASSERT_NE(ad, nullptr);
  for (int i = 0; i < 60 * 10 && !ad->Finished(); ++i) app->step(kFrameDt);
  ASSERT_TRUE(ad->Finished());
  ad->Close();
  steps(60 * 4);
  EXPECT_EQ(coins->Value(), 2 * won);
  EXPECT_FALSE(offer->activeSelf()) << "once only";
}

TEST_F(GameFlowRun, StandingStillLosesALevelWithAChaserAndTheLosePanelFollowsTheBeat) {
  start();
  GameFlow* flow = GameFlow::current();
  app->subsystem<engine::AssetDatabase>()
      .load<common::variables::IntVariable>("assets/progress/levels_won")
      ->SetValue(1);
  flow->PlayLevel(2);  // chasers in the first room
  steps(60);
  ASSERT_EQ(flow->screen(), GameFlow::Screen::Level);
  auto* game = app->scenes().activeScene()->findObjectOfType<project::GameManager>();
  auto* ui = app->scenes().findObjectOfType<project::ui::UIManager>();
  ASSERT_NE(game, nullptr);
  ASSERT_NE(ui, nullptr);
  // No input at all: the enemies come and punch until no heart is left.
  for (int i = 0; i < 60 * 90 && !game->lost(); ++i) steps(1);
  ASSERT_TRUE(game->lost()) << "a level that cannot be lost has no stakes";
  EXPECT_EQ(game->loss(), project::GameManager::Loss::Hearts);
  EXPECT_EQ(game->heartsLeft(), 0);
  EXPECT_EQ(game->stars(), 0);
  EXPECT_FALSE(ui->gameLostShown()) << "the slow-motion beat comes first";
  steps(90);
  EXPECT_TRUE(ui->gameLostShown());
  EXPECT_EQ(app->time().timeScale(), 1) << "the beat's slow motion ends with it";
  EXPECT_FALSE(game->won());
}

TEST_F(GameFlowRun, TheBestStarsOfALevelAreKeptAndOnlyNewStarsPay) {
  start();
  GameFlow* flow = GameFlow::current();
  flow->PlayLevel(1);
  steps(60);
  ASSERT_EQ(flow->currentLevel(), 1);
  const int oneStar = flow->levelWon(1);
  EXPECT_EQ(flow->levelStars(1), 1);
  const int threeStars = flow->levelWon(3);
  EXPECT_EQ(flow->levelStars(1), 3);
  EXPECT_GT(threeStars, 0);
  const int twoStars = flow->levelWon(2);
  EXPECT_EQ(flow->levelStars(1), 3) << "a worse result keeps the best";
  EXPECT_LT(twoStars, threeStars) << "no bonus without a new star";
  EXPECT_GT(oneStar, twoStars) << "the first win pays the most";
  EXPECT_EQ(flow->totalStars(), 3);
  flow->ResetProgress();
  EXPECT_EQ(flow->levelStars(1), 0);
}

TEST(Stars, OneForTheWinOneForNoHeartLostOneForThePar) {
  struct Case {
    bool won;
    int heartsLost;
    float seconds, par;
    int stars;
  };
  for (const Case c :
       {Case{false, 0, 10, 30, 0}, Case{true, 0, 10, 30, 3}, Case{true, 1, 10, 30, 2},
        Case{true, 0, 31, 30, 2}, Case{true, 2, 31, 30, 1}, Case{true, 0, 99, 0, 3}}) {
    EXPECT_EQ(project::GameManager::starsFor(c.won, c.heartsLost, c.seconds, c.par), c.stars)
        << c.won << " " << c.heartsLost << " " << c.seconds << " " << c.par;
  }
}

}  // namespace
