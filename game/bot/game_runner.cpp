/*
 * Plays the game from screen to screen by feeding the pointer, one pointer step or one decision a
 * frame. beforeFrame first drains steps_, then notes a change of screen, then hands over to the
 * handler for the screen GameFlow reports. Handlers press buttons through click, which queues the
 * steps and moves nextAction_ on, so that the screen has time to react before the next decision.
 * Inside a level the dashing is left to the LevelBot, while startLevel and finishLevel bracket
 * each attempt and turn it into a report. finishLevel also decides when enough has been played,
 * and done_ then makes further frames do nothing.
 */
#include "game/bot/game_runner.hpp"

#include <algorithm>
#include <chrono>

#include "engine/assets/asset_database.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/input.hpp"
#include "engine/widgets/button.hpp"
#include "engine/widgets/widget_system.hpp"
#include "game/bot/widget_press.hpp"
#include "game/gameplay/game_manager.hpp"
#include "game/gameplay/player_input.hpp"
#include "game/levels/game_flow.hpp"
#include "game/levels/level_list.hpp"
#include "game/shop/skin.hpp"
#include "game/shop/skin_card.hpp"
#include "game/shop/skin_variable.hpp"
#include "game/ui/home_screen.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/variables/int_variable.hpp"

namespace project::bot {

using level_management::GameFlow;

namespace {
// Unscaled seconds the bot gives a new screen, and leaves between two presses on it.
constexpr double kLookSeconds = 0.5;
// Unscaled seconds the bot waits for a win's coins to land.
constexpr double kCoinWait = 8;

// Taken from the steady clock, so a change of the system time cannot distort a level's duration.
// Only the difference of two readings means anything.
double wallNow() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// beforeFrame compares these names with "level" and "chat", and they go into the summary's list of
// screens, so a name changed here has to change there too.
const char* nameOf(GameFlow::Screen s) {
  switch (s) {
    case GameFlow::Screen::Home:
      return "home";
    case GameFlow::Screen::Map:
      return "map";
    case GameFlow::Screen::Shop:
      return "shop";
    case GameFlow::Screen::Chat:
      return "chat";
    case GameFlow::Screen::Level:
      return "level";
    case GameFlow::Screen::Other:
      return "other";
    case GameFlow::Screen::None:
      break;
  }
  return "none";
}
}  // namespace

GameRunner::GameRunner(engine::Application& app, GameRunOptions options)
    : app_(app),
      options_(options),
      bot_(app,
           [&] {
             LevelBotConfig c = options.bot;
             c.clickContinue = false;  // the win panel is this runner's to leave
             return c;
           }()),
      random_(options.bot.seed) {
  // A target of zero or less is met before the first frame. Without a target the number of wins
  // never ends the run.
  if (options_.levels && *options_.levels <= 0) done_ = true;
}

int GameRunner::balance() const {
  auto* coins = app_.subsystem<engine::AssetDatabase>().load<common::variables::IntVariable>(
      "assets/shop/coins");
  return coins ? coins->Value() : 0;
}

std::string GameRunner::wornSkin() const {
  auto* selected =
      app_.subsystem<engine::AssetDatabase>().load<SkinVariable>("assets/shop/selected_skin");
  const engine::Ref<Skin> skin = selected ? selected->Value() : engine::Ref<Skin>();
  return skin ? skin->name() : std::string();
}

bool GameRunner::canAffordSkin() const {
  auto* selected =
      app_.subsystem<engine::AssetDatabase>().load<SkinVariable>("assets/shop/selected_skin");
  // Without the skin list there is nothing to buy. A skin costing exactly the balance counts as
  // affordable: 50 coins pay for a cost of 50.
  if (!selected) return false;
  const int coins = balance();
  for (const auto& skin : selected->Skins())
    if (skin && !skin->IsUnlocked() && skin->IsBuyable() && skin->Cost() <= coins) return true;
  return false;
}

// Gives null when the scene, the object or its Button is missing; click takes null and answers
// false, so the two can be nested without a check between them.
engine::widgets::Button* GameRunner::buttonNamed(const std::string& name) const {
  engine::Scene* scene = app_.scenes().activeScene();
  engine::SceneObject* o = scene ? scene->findObject(name) : nullptr;
  return o ? o->getComponent<engine::widgets::Button>() : nullptr;
}

// True means only that the steps are queued: beforeFrame plays them over its next two calls, so
// the effect on the game comes later.
bool GameRunner::click(engine::widgets::Button* button) {
  auto* widgets = app_.findSubsystem<engine::widgets::WidgetSystem>();
  if (!button || !widgets || !button->isInteractable()) return false;
  // Where the widgets are now (a headless run lays them out only when asked).
  widgets->layout();
  const auto pixel = centrePixel(*button);
  if (!pixel || !pressReaches(*widgets, *button, *pixel)) return false;
  // Two steps rather than one, because beforeFrame plays a single step a call: the application
  // must step once with the pointer down before it sees it go up.
  steps_.push_back({*pixel, true});
  steps_.push_back({*pixel, false});
  // A click at 10.0 holds the screen handlers off until 10.5.
  nextAction_ = app_.time().unscaledTime() + kLookSeconds;
  return true;
}

void GameRunner::startLevel() {
  const engine::Scene* scene = app_.scenes().activeScene();
  inLevel_ = true;
  finished_ = false;
  current_ = {};
  current_.buildIndex = scene ? scene->buildIndex() : -1;
  current_.scene = scene ? scene->name() : "";
  if (const GameFlow* flow = GameFlow::current()) current_.level = flow->currentLevel();
  current_.skin = wornSkin();
  // The marker stands for this very instance of the level. playLevel takes an empty marker to mean
  // that the level was replaced, even though the screen is still the level screen.
  levelMarker_ = nullptr;
  if (auto* game = scene ? scene->findObjectOfType<GameManager>(true) : nullptr)
    levelMarker_ = game;
  startTime_ = app_.time().time();
  startFrame_ = app_.time().frameCount();
  startWall_ = wallNow();
  // The bot's counters are copied into the report as they stand, so they have to start from zero
  // with each attempt.
  bot_.resetStats();
}

void GameRunner::finishLevel(bool won) {
  current_.won = won;
  describeOutcome(current_, bot_.game());
  current_.gameSeconds = app_.time().time() - startTime_;
  current_.frames = static_cast<long>(app_.time().frameCount() - startFrame_);
  current_.wallSeconds = wallNow() - startWall_;
  current_.dashes = bot_.stats().dashes;
  current_.slashes = bot_.stats().slashes;
  current_.enemiesKilled = bot_.stats().enemiesKilled;
  current_.killTimes = bot_.stats().killTimes;
  // The win's coins are on their way into the balance; the report counts them in.
  const auto* ui = app_.scenes().findObjectOfType<ui::UIManager>();
  current_.coins = balance() + (won && ui ? ui->wonCoins() : 0);
  reports_.push_back(current_);
  finished_ = true;
  finishedAt_ = app_.time().unscaledTime();
  // Coins may have come in, so the home screen may send the bot to the shop again.
  shopDone_ = false;
  // A level lost is played again and does not count; a run that keeps losing still ends.
  const auto wins =
      std::count_if(reports_.begin(), reports_.end(), [](const auto& r) { return r.won; });
  // The cap on attempts is tested before the wins, so reaching it ends the run even on a win that
  // would lead into a closing chat. With a target of 2 it is 2 * kAttemptsPerLevel reports, won
  // and lost together.
  if (options_.levels &&
      static_cast<int>(reports_.size()) >= kAttemptsPerLevel * *options_.levels) {
    done_ = true;
  } else if (options_.levels && wins >= *options_.levels) {
    // A chapter's last level leads into its chat: that is played to its end too.
    const GameFlow* flow = GameFlow::current();
    const auto* list = flow ? flow->levels() : nullptr;
    if (won && list && !list->chatAfter(current_.level).empty())
      closingChat_ = true;
    else
      done_ = true;
  }
}

void GameRunner::playLevel() {
  GameFlow* flow = GameFlow::current();
  if (inLevel_ && !finished_ && !levelMarker_) {
    // The level was swapped for another (a restart) before it was won.
    finishLevel(false);
    // The report just made may have been the last one allowed.
    if (done_) return;
  }
  // Covers the first frame on the level screen, and a new level that took the place of a reported
  // one without a change of screen.
  if (!inLevel_ || (finished_ && !levelMarker_)) startLevel();
  if (!finished_) {
    // After a win control goes on to the panel code below; a loss or a timeout returns and leaves
    // the panel to a later frame.
    if (bot_.levelWon()) {
      finishLevel(true);
    } else if (bot_.levelLost()) {
      // The lose panel comes up after its beat; the bot presses Retry.
      engine::Log::info("bot: lost " + current_.scene + " (" + bot_.situation() + ")");
      finishLevel(false);
      nextAction_ = app_.time().unscaledTime() + kLookSeconds;
      return;
    } else if (app_.time().time() - startTime_ > options_.timeout) {
      engine::Log::info("bot: gave up on " + current_.scene + " (" + bot_.situation() + ")");
      finishLevel(false);
      // The level counts as lost: the lose panel comes up, and the bot tries again.
      if (auto* ui = app_.scenes().findObjectOfType<ui::UIManager>()) ui->gameLost();
      return;
    } else {
      bot_.beforeFrame();
      return;
    }
  }
  if (done_ || app_.time().unscaledTime() < nextAction_) return;
  auto* ui = app_.scenes().findObjectOfType<ui::UIManager>();
  if (ui && ui->gameLostShown()) {
    // When the button is missing or cannot be reached, the flow restarts the level directly, so
    // the run does not hang on the lose panel.
    if (!click(buttonNamed("Retry Button")) && flow) flow->RestartLevel();
    return;
  }
  engine::widgets::Button* next = ui ? ui->continueButtonWidget() : nullptr;
  if (!next || !next->isInteractable()) return;
  // The coins land first: the balance they make decides whether the shop is worth a visit.
  if (ui->coinsPending() > 0 && app_.time().unscaledTime() - finishedAt_ < kCoinWait) return;
  // If the shop button cannot be pressed, click gives false and the continue button is pressed
  // instead.
  if (canAffordSkin() && click(buttonNamed("Shop Button"))) return;
  click(next);
}

void GameRunner::onHome() {
  auto* home = app_.scenes().findObjectOfType<ui::HomeScreen>();
  if (!home || app_.time().unscaledTime() < nextAction_) return;
  // shopDone_ is set on leaving the shop and cleared by finishLevel. Without it, a skin that looks
  // affordable but cannot be bought would send the bot back and forth between home and shop.
  if (canAffordSkin() && !shopDone_ && click(home->shopButton())) return;
  click(home->playButton());
}

// A visit is spread over several calls: press Buy, later find that skin unlocked and press Select,
// then look for another, and leave when nothing is left to press.
void GameRunner::onShop() {
  if (app_.time().unscaledTime() < nextAction_) return;
  const int coins = balance();
  const auto cards = app_.scenes().findObjectsOfType<SkinCard>();
  auto part = [](SkinCard& card, const char* name) -> engine::widgets::Button* {
    engine::Transform* t = card.transform().find(name);
    return t ? t->sceneObject().getComponent<engine::widgets::Button>() : nullptr;
  };
  // A skin just bought is put on at once.
  for (SkinCard* card : cards) {
    Skin* skin = card->skin();
    // The purchase is recorded only here, once the skin shows as unlocked, not when Buy was
    // pressed.
    if (skin && skin->name() == pendingSelect_ && skin->IsUnlocked()) {
      summary_.purchases.push_back(skin->name());
      pendingSelect_.clear();
      click(part(*card, "Select Button"));
      return;
    }
  }
  // A name still pending here means the press on Buy did not unlock the skin; buying is then
  // skipped and the bot leaves rather than try again.
  if (pendingSelect_.empty())
    for (SkinCard* card : cards) {
      Skin* skin = card->skin();
      // The first card that fits is taken, not the cheapest: with 100 coins and costs of 150, 80
      // and 60 in card order, the 80 is bought.
      if (skin && !skin->IsUnlocked() && skin->IsBuyable() && skin->Cost() <= coins &&
          click(part(*card, "Buy Button"))) {
        pendingSelect_ = skin->name();
        return;
      }
    }
  pendingSelect_.clear();
  shopDone_ = true;
  click(buttonNamed("Back Button"));
}

void GameRunner::onChat() {
  if (app_.time().unscaledTime() < nextAction_) return;
  if (engine::widgets::Button* next = buttonNamed("Continue Button");
      next && next->isInteractable()) {
    if (click(next)) ++summary_.chats;
    return;
  }
  // Options, when the script offers some: the seed chooses.
  std::vector<engine::widgets::Button*> options;
  for (auto* b : app_.scenes().findObjectsOfType<engine::widgets::Button>())
    if (b->isInteractable() && b->sceneObject().name().rfind("Option", 0) == 0)
      options.push_back(b);
  // The check for empty matters: size() - 1 would wrap around to a huge index. The same seed and
  // the same offers give the same choices.
  if (!options.empty())
    click(options[std::uniform_int_distribution<std::size_t>(0, options.size() - 1)(random_)]);
}

void GameRunner::beforeFrame() {
  if (done_) return;
  GameFlow* flow = GameFlow::current();
  if (!flow) {
    done_ = true;
    return;
  }
  auto& input = app_.subsystem<engine::Input>();
  // Queued steps come before everything else, even a change of screen, so a press is followed by
  // its release.
  if (!steps_.empty()) {
    const Step step = steps_.front();
    steps_.pop_front();
    input.drivePointer(step.pixel, step.pressed);
    return;
  }
  const double now = app_.time().unscaledTime();
  const std::string screen = nameOf(flow->screen());
  if (screen != screen_) {
    // Leaving the level screen before a result was seen counts the attempt as not won. This has to
    // come before inLevel_ is cleared.
    if (screen_ == "level" && inLevel_ && !finished_) finishLevel(false);
    if (screen_ == "level") inLevel_ = false;
    if (closingChat_ && screen_ == "chat") done_ = true;
    screen_ = screen;
    screenSince_ = now;
    nextAction_ = now + kLookSeconds;
    summary_.screens.push_back(screen);
    if (done_) return;
  }
  // No handler runs while the flow is busy, and the check for a stuck screen waits as well.
  if (flow->busy()) return;
  // Levels are left out because playLevel applies its own limit, in game seconds.
  if (screen != "level" && now - screenSince_ > options_.screenTimeout) {
    engine::Log::error("bot: stuck on the " + screen + " screen");
    done_ = true;
    return;
  }
  switch (flow->screen()) {
    case GameFlow::Screen::Level:
      playLevel();
      break;
    case GameFlow::Screen::Home:
      onHome();
      break;
    case GameFlow::Screen::Shop:
      onShop();
      break;
    case GameFlow::Screen::Chat:
      onChat();
      break;
    case GameFlow::Screen::None:
      break;
    default:
      // Screens without a handler, such as the map, are left by their Back button, or through the
      // flow when that cannot be pressed.
      if (now >= nextAction_ && !click(buttonNamed("Back Button"))) flow->GoHome();
      break;
  }
}

void GameRunner::afterFrame() {}

void GameRunner::stop() {
  // Testing done_ first keeps a second call from adding another report.
  if (!done_ && inLevel_ && !finished_) finishLevel(false);
  done_ = true;
  if (auto* input = app_.findSubsystem<engine::Input>()) input->stopDriving();
}

void GameRunner::runHeadless(double dt, std::optional<long> maxFrames) {
  // The limit is checked before each frame, so a maxFrames of 0 runs none; without one the loop
  // ends only when the run is done or the application asks to quit.
  for (long i = 0; !done_ && !app_.quitRequested() && (!maxFrames || i < *maxFrames); ++i) {
    beforeFrame();
    app_.step(dt);
    afterFrame();
  }
}

nlohmann::json GameRunner::toJson() const {
  nlohmann::json out = LevelRunner::toJson(reports_);
  // The summary shares the array with the level reports as its last element, so a reader that
  // counts levels has to leave it out.
  out.push_back({{"summary", true},
                 {"chats", summary_.chats},
                 {"purchases", summary_.purchases},
                 {"screens", summary_.screens}});
  return out;
}

}  // namespace project::bot
