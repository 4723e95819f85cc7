/*
 * Drives the level's HUD from three sides: per-frame polling of game state, calls when something
 * happens in play, and button presses. Creation hides the panels and reports unset widgets, and
 * start looks up the gameplay objects that the ticks then read. Slashes and kills add to counters
 * that the win panel turns into stats and coins. The paused, lost and won flags decide which calls
 * still act, so each is set before its panel changes. Level changes go through the current
 * GameFlow, and some fall back to the scene manager when there is none.
 */
#include "game/ui/ui_manager.hpp"

#include <algorithm>

#include "engine/assets/scene_reader.hpp"
#include "engine/assets/template.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/input.hpp"
#include "engine/tween/shortcuts.hpp"
#include "engine/widgets/button.hpp"
#include "engine/widgets/canvas_group.hpp"
#include "engine/widgets/image.hpp"
#include "engine/widgets/number_format.hpp"
#include "engine/widgets/rect_transform.hpp"
#include "engine/widgets/slider.hpp"
#include "engine/widgets/text_label.hpp"
#include "game/displays/time_display.hpp"
#include "game/feel/haptic_event.hpp"
#include "game/feel/hit_stop.hpp"
#include "game/feel/screen_shake.hpp"
#include "game/gameplay/enemy_controller.hpp"
#include "game/gameplay/enemy_manager.hpp"
#include "game/gameplay/game_manager.hpp"
#include "game/gameplay/player_controller.hpp"
#include "game/gameplay/player_input.hpp"
#include "game/gameplay/room.hpp"
#include "game/levels/game_flow.hpp"
#include "game/levels/level_list.hpp"
#include "game/services/advertisement_manager.hpp"
#include "game/services/in_game_analytics.hpp"
#include "game/shop/doober_particle_system.hpp"
#include "game/ui/onboarding.hpp"
#include "game/ui/static_helper.hpp"

namespace project::ui {

namespace tw = engine::tween;

namespace {

// The room-cleared punch. The flash is one soft pulse in real time (it must not hold through
// the freeze): it peaks at a fraction of white, so the screen never washes out and never
// flashes more than once in its third of a second.
constexpr float kClearFreeze = 0.25f;
constexpr float kClearRecovery = 0.8f;  // real seconds back to full speed after the freeze
constexpr float kClearShake = 0.75f;
constexpr float kFlashDuration = 0.34f;
constexpr float kFlashPeak = 0.18f;
constexpr float kFlashCount = 2;  // up and back down: one flash
constexpr float kFlashPeriod = 0;

// The combo popup's timeline.
constexpr float kPopupGrow = 0.125f;
constexpr float kPopupShake = 0.25f;
constexpr float kPopupHold = 0.25f;
constexpr float kPopupFade = 0.25f;
// Longer than the other four steps together (0.125 + 0.25 + 0.25 + 0.25 = 0.875), so the popup is
// removed while it is still rising.
constexpr float kPopupRise = 1.125f;

// The game-over panel.
constexpr float kPulseScale = 1.25f;
constexpr float kPulseUp = 1;
constexpr float kPulseDown = 0.5f;
constexpr float kRevealWait = 0.5f;
constexpr float kRevealFade = 0.25f;
// Wait, fade and hold add up to 0.5 + 0.25 + 0.25 = 1, the point on the reveal's timeline where
// the continue button is enabled.
constexpr float kRevealHold = 0.25f;

// Uses the caller's scene when no scene is active, so there is always an index to build a level
// number or a reload from.
int activeBuildIndex(engine::Application& app, const engine::Scene& fallback) {
  const engine::Scene* active = app.scenes().activeScene();
  return active ? active->buildIndex() : fallback.buildIndex();
}

}  // namespace

void UIManager::reportMissing(const char* field, bool missing, const char* what) const {
  if (!missing) return;
  engine::Log::error("UIManager on '" + sceneObject().name() + "' (scene '" + scene().name() +
                     "'): " + field + " is not set; " + what);
}

void UIManager::onCreate() {
  // The fields the HUD's code uses; the others are only there for authors.
  reportMissing("haptic", !haptic, "the room-cleared haptic is skipped");
  reportMissing("gameOverParent", !gameOverParent, "the game-over panel cannot open");
  reportMissing("inputButtonTxt", !inputButtonTxt, "the input type is not shown");
  reportMissing("blinkImg", !blinkImg, "the room-cleared flash is skipped");
  reportMissing("levelText", !levelText, "the level number is not shown");
  reportMissing("levelProgress", !levelProgress, "the level progress is not shown");
  reportMissing("gameOverGroup", !gameOverGroup, "the game-over panel does not fade in");
  reportMissing("continuePrompt", !continuePrompt, "the continue prompt does not pulse");
  reportMissing("continueButton", !continueButton, "the game-over panel has no continue button");
  reportMissing("confettiParent", !confettiParent, "the game-over confetti is skipped");
  reportMissing("comboPrefab", !comboPrefab, "combo popups are skipped");
  // The tuning slider and its text are for developers only.
  if (!StaticHelper::devMode) {
    if (testSlider) testSlider->sceneObject().setActive(false);
    if (testText) testText->sceneObject().setActive(false);
  }
  // These open later in the level, so they start hidden whatever state they were authored in.
  // Unlike the fields above, an unset one is skipped without a log line.
  if (pausePanel) pausePanel->setActive(false);
  if (doubleButton) doubleButton->setActive(false);
  if (losePanel) losePanel->setActive(false);
}

void UIManager::onStart() {
  // Starts from the app's current count, so only trips made during this level pause it: with 3 at
  // the start, the change to 4 is the first that counts.
  awaySeen_ = app().backgroundEntries();
  engine::SceneManager& scenes = app().scenes();
  input = scenes.findObjectOfType<PlayerInput>();
  hitStop = scenes.findObjectOfType<HitStop>();
  shake = scenes.findObjectOfType<ScreenShake>();
  enemies = scenes.findObjectOfType<EnemyManager>();
  // The HUD's own scene is searched first, so its GameManager wins over one found through the
  // scene manager.
  game = scene().findObjectOfType<GameManager>();
  if (!game) game = scenes.findObjectOfType<GameManager>();
  // The countdown shows only in a level that has a time limit.
  if (timer) timer->setActive(game && game->timeLimit() > 0);

  if (inputButtonTxt && input) inputButtonTxt->setText(input->getInputName());
  if (levelText) {
    using level_management::GameFlow;
    if (const GameFlow* flow = GameFlow::current(); flow && flow->levels()) {
      // Only levels have a number; a test arena or a preview shows no caption.
      const int n = flow->levelNumberOf(scene());
      levelText->setText(n > 0 ? flow->levels()->titleOf(n) : std::string());
    } else {
      // Without a flow the caption comes from the build index, which starts at zero: index 0 reads
      // "Level 1".
      levelText->setText("Level " + std::to_string(activeBuildIndex(app(), scene()) + 1));
    }
  }
}

// Compares the count of trips rather than a flag, so several trips between two ticks still cause
// one pause. pause() itself ignores the call when the level is already paused, won or lost.
void UIManager::onFrameTick() {
  // Back from the background (or the focus), the player finds the level paused, not lost.
  if (app().backgroundEntries() != awaySeen_) {
    awaySeen_ = app().backgroundEntries();
    pause();
  }
  // The combo counts the slashes of one touch, from press to the next press.
  if (app().subsystem<engine::Input>().pointerDown()) comboCount_ = 0;
}

// Polls the game and rewrites the armour and heart labels only when their number changes. The
// shown values double as the memory that tells a loss from a gain.
void UIManager::onLateTick() {
  // The settings screen may switch the input type while the level is paused.
  if (inputButtonTxt && input && inputButtonTxt->text() != input->getInputName())
    inputButtonTxt->setText(input->getInputName());
  if (levelProgress && enemies) levelProgress->setValue(enemies->getProgression());
  if (bossArmour) {
    // The boss of the room being played, if any: what is left of its armour.
    int pieces = -1;
    if (const Room* room = game ? game->getCurrRoom() : nullptr)
      for (const auto& e : room->enemies())
        if (e && e->isBoss() && !e->dead())
          pieces = std::max(pieces, static_cast<int>(e->accessories().size()));
    // shownArmour_ starts at -2, which no count can equal, so the first tick always gets here and
    // hides the caption if there is no boss.
    if (pieces != shownArmour_) {
      // Only a drop to zero or more punches, such as 3 to 2. A boss that dies goes to -1, and the
      // caption just disappears.
      if (pieces >= 0 && shownArmour_ > pieces)
        tw::punchScale(bossArmour->transform(), engine::Vec3::one() * 0.3f, 0.3f, 6, 1);
      shownArmour_ = pieces;
      bossArmour->sceneObject().setActive(pieces >= 0);
      if (pieces >= 0) bossArmour->setText(armourText(pieces));
    }
  }
  if (hearts) {
    const auto* player = input ? input->getComponent<PlayerController>() : nullptr;
    const int left = player ? player->heartsLeft() : 0;
    // shownHearts_ starts at -1, so the first tick always writes the row, and without a punch
    // because -1 is below any real count.
    if (left != shownHearts_) {
      // A lost heart punches the row, so the player sees what the hit cost.
      if (shownHearts_ > left && left >= 0)
        tw::punchScale(hearts->transform(), engine::Vec3::one() * 0.35f, 0.3f, 6, 1);
      shownHearts_ = left;
      hearts->setText(player ? heartsText(left, player->heartsMax()) : std::string());
    }
  }
}

namespace {

// `shown` glyphs in `on`, then the rest of `total` dimmed: the HUD's hearts, stars and armour.
std::string pips(const char* glyph, int shown, int total, const char* on, const char* off) {
  shown = std::clamp(shown, 0, std::max(0, total));
  std::string text = std::string("<color=") + on + ">";
  for (int i = 0; i < shown; ++i) text += glyph;
  text += "</color>";
  // A full row ends here without a dimmed part. armourText passes the same number twice, so it
  // always takes this exit.
  if (shown == total) return text;
  text += std::string("<color=") + off + ">";
  for (int i = shown; i < total; ++i) text += glyph;
  return text + "</color>";
}

}  // namespace

std::string UIManager::armourText(int pieces) {
  // Zero must be caught first, as an empty row of diamonds would tell the player nothing.
  if (pieces <= 0) return "<color=#ff8a5c>Boss exposed: strike!</color>";
  return "Boss armour " + pips("\u25c6", pieces, pieces, "#9fd4ff", "");
}

std::string UIManager::heartsText(int count, int max) {
  return pips("\u2665", count, max, "#ff4d5e", "#ffffff40");
}

std::string UIManager::starsText(int count) {
  return pips("\u2605", count, 3, "#ffd166", "#ffffff33");
}

std::int32_t UIManager::didSlash(engine::Vec3 enemyPos) {
  // Counted before any early return, so the combo and its best value stay right even when no popup
  // can be made.
  ++comboCount_;
  bestCombo_ = std::max(bestCombo_, comboCount_);
  if (comboCount_ < 2 || !comboPrefab) return comboCount_;

  engine::SceneObject* popup = engine::instantiate(*comboPrefab, *this, enemyPos, engine::Quat{});
  if (!popup) return comboCount_;
  // The label must sit on the popup's first child; the child count is checked first because a
  // prefab may have none.
  engine::widgets::TextLabel* label =
      popup->transform().childCount() > 0
          ? popup->transform().child(0).sceneObject().getComponent<engine::widgets::TextLabel>()
          : nullptr;
  if (!label) {
    // The error is logged once for this HUD, but every unusable popup is still destroyed, or one
    // would stay in the scene after each slash.
    if (!reportedBadPopup_)
      engine::Log::error("UIManager on '" + sceneObject().name() + "': comboPrefab '" +
                         comboPrefab->name() + "' has no text label on its first child");
    reportedBadPopup_ = true;
    app().destroy(*popup);
    return comboCount_;
  }

  label->setText("x" + std::to_string(comboCount_));
  engine::Transform& lt = label->transform();
  // Where the layout puts the label; it has not run on the new popup yet.
  if (auto* rt = label->rectTransform()) rt->syncPosition(rt->parentRect());
  // Read before the scale is set to zero, because the grow step needs the authored size as its
  // goal.
  const engine::Vec3 s = lt.localScale();
  lt.setLocalScale(engine::Vec3{});
  // Bigger combos get bigger popups, up to a cap: x2 gives 0.8, x5 gives 1.1, and from x9 on it
  // stays at 1.5.
  const float k = std::clamp(0.6f + 0.1f * static_cast<float>(comboCount_), 0.6f, 1.5f);

  // Each popup runs its own timeline and removes itself; the HUD keeps no list of them.
  engine::Ref<engine::SceneObject> self(popup);
  // The callback captures the application and a checked reference to the popup instead of `this`,
  // so removing the popup does not depend on the HUD.
  engine::Application* a = &app();
  // The rise is inserted at 0 and runs beside the appended steps. Its goal is worked out here from
  // the label's current height, so the layout position has to be synced first.
  tw::TweenManager::of(app())
      .sequence()
      .append(tw::localScale(lt, s * k, kPopupGrow))
      .append(tw::shakeScale(lt, kPopupShake, 1.f, 10, 90.f, true))
      .appendInterval(kPopupHold)
      .append(tw::fade(*label, 0.f, kPopupFade))
      .appendCallback([a, self] {
        if (self) a->destroy(*self);
      })
      .insert(0, tw::localPositionY(lt, lt.localPosition().y + 1, kPopupRise))
      .setEase(tw::Ease::OutSine)
      .setTarget(popup);
  return comboCount_;
}

// Each effect works without the others. The flash must stay last, since an unset blinkImg returns
// from the method and would skip whatever came after it.
void UIManager::clearedRoom() {
  if (hitStop) hitStop->Stop(kClearFreeze, 0, true, kClearRecovery);
  if (shake) shake->AddShake(engine::Random::shared().insideUnitCircle(), kClearShake, 1, 1000);
  if (haptic) haptic->Invoke(engine::haptics::HapticType::HeavyImpact);
  if (!blinkImg) return;
  // A flash still running from the last room ends first, so this one starts from transparent.
  tw::TweenManager::of(app()).killTweensOf(*blinkImg, true);
  blinkImg->setAlpha(0);
  tw::color(*blinkImg, engine::Color{1, 1, 1, kFlashPeak}, kFlashDuration)
      .setEase(tw::Ease::InOutFlash, kFlashCount, kFlashPeriod)
      .setUnscaled();
}

// Fills the panel first, then shows it, then starts the timelines. The button is off and the group
// transparent before the parent becomes active, so the panel never appears solid or clickable at
// once.
void UIManager::gameOver() {
  // A second call would disable the continue button again and stack a second pulse.
  if (gameOverShown_) return;
  gameOverShown_ = true;

  if (continueButton) continueButton->setEnabled(false);
  if (gameOverGroup) gameOverGroup->alpha = 0;
  if (pauseButton) pauseButton->setActive(false);
  // Without a GameManager the win counts as one star, both on the label and in the payout below.
  const int stars = game ? game->stars() : 1;
  if (wonStars) wonStars->setText(starsText(stars));
  if (wonStats && game) {
    using common::variables::TimeDisplay;
    std::string stats = "Time " + TimeDisplay::Format(game->elapsed());
    if (game->parTime() > 0) stats += " (par " + TimeDisplay::Format(game->parTime()) + ")";
    // bestCombo_ is 0 when nothing was slashed; the panel then shows x1.
    stats += "\nKills " + std::to_string(kills_) + "   Best combo x" +
             std::to_string(std::max(1, bestCombo_));
    stats += game->heartsLost() == 0 ? "\nNo heart lost" : "";
    wonStats->setText(stats);
  }
  if (auto* flow = level_management::GameFlow::current()) {
    // Kill coins are added to what the flow pays for the win: 12 from kills and 20 for the win
    // show "+32". Without a flow wonCoins_ stays 0, which also rules out the coin burst and the
    // doubling offer.
    wonCoins_ = levelCoins_ + flow->levelWon(stars);
    if (coinsText) coinsText->setText("+" + std::to_string(wonCoins_));
    auto* ads = velloro_sdk::Advertisement();
    if (doubleButton && ads && ads->IsRewardedVideoAvailable() && wonCoins_ > 0)
      doubleButton->setActive(true);
  }
  if (gameOverParent) gameOverParent->setActive(true);

  tw::TweenManager& tweens = tw::TweenManager::of(app());
  if (continuePrompt) {
    engine::Transform& pt = continuePrompt->transform();
    // Loops without end, 1 up and 0.5 back per round, in real time so that a slowed or stopped
    // game clock does not hold it.
    tweens.sequence()
        .append(tw::localScale(pt, engine::Vec3::one() * kPulseScale, kPulseUp))
        .append(tw::localScale(pt, engine::Vec3::one(), kPulseDown))
        .setLoops(-1, tw::LoopType::Restart)
        .setUnscaled()
        .setEase(tw::Ease::InOutQuad)
        .setTarget(continuePrompt.get());
  }

  tw::Sequence reveal = tweens.sequence();
  reveal.appendInterval(kRevealWait).appendCallback([this] {
    if (confettiParent) confettiParent->setActive(true);
    // The coins fly into the balance as the panel comes up.
    if (coinBurst && wonCoins_ > 0) coinBurst->Emit(wonCoins_);
  });
  if (gameOverGroup)
    reveal.append(tw::fade(*gameOverGroup, 1.f, kRevealFade));
  else
    reveal.appendInterval(kRevealFade);
  reveal.appendInterval(kRevealHold)
      .appendCallback([this] {
        if (continueButton) continueButton->setEnabled(true);
        // Player input stays on during the reveal and is switched off only when the button becomes
        // usable.
        if (input) input->setEnabled(false);
      })
      .setTarget(this);

  if (auto* guide = app().scenes().findObjectOfType<Onboarding>(true)) guide->stop();
}

void UIManager::restartLevel() {
  if (auto* flow = level_management::GameFlow::current()) {
    flow->RestartLevel();
    return;
  }
  app().scenes().loadScene(activeBuildIndex(app(), scene()), engine::LoadSceneMode::Single);
}

// With a flow the choice of level is the flow's. Otherwise the build list is played in order, and
// once its end is reached finishedAllLevels stays set, so later calls draw at random even from a
// level in the middle.
void UIManager::progressLevel() {
  if (auto* flow = level_management::GameFlow::current()) {
    flow->NextLevel();
    return;
  }
  engine::SceneManager& scenes = app().scenes();
  const int current = activeBuildIndex(app(), scene());
  const int count = scenes.sceneCountInBuildSettings();
  int n = current + 1;
  if (n >= count || StaticHelper::finishedAllLevels) {
    StaticHelper::finishedAllLevels = true;
    if (count < 2) {
      // A single level has no other to draw: play it again rather than draw for ever.
      n = 0;
    } else {
      // The upper bound is excluded. With three scenes and index 2 current, it draws from 0 to 2
      // until it gets 0 or 1; this ends because count is at least 2 here.
      do n = engine::Random::shared().range(0, count);
      while (n == current);
    }
  }
  scenes.loadScene(n, engine::LoadSceneMode::Single);
}

void UIManager::swapInput() {
  if (!input) return;
  std::string name = input->swapInput();
  if (inputButtonTxt) inputButtonTxt->setText(std::move(name));
}

void UIManager::changeTestSlider(float val) {
  if (testText) testText->setText(engine::widgets::plainNumber(val));
  if (input) input->consecSwipeDelta = val;
}

// Kills count for the stats even without a flow; coins are added only when a flow can price the
// combo.
void UIManager::enemyKilled(std::int32_t combo) {
  ++kills_;
  if (const auto* flow = level_management::GameFlow::current())
    levelCoins_ += flow->coinsForKill(combo);
}

std::int32_t UIManager::coinsPending() const {
  return coinBurst ? coinBurst->DooberCount() : 0;
}

// Ignored after a win or an earlier loss, so the loss is reported at most once per level.
void UIManager::gameLost() {
  if (lostShown_ || gameOverShown_) return;
  lostShown_ = true;
  // Must come before the next two steps: leaving a pause turns the input and the pause button back
  // on, and both have to end up off. It also restarts the game clock if the level was paused.
  resume();
  if (input) input->setEnabled(false);
  if (pauseButton) pauseButton->setActive(false);
  if (loseReason)
    loseReason->setText(game && game->loss() == GameManager::Loss::Time ? "Out of time"
                                                                        : "Out of hearts");
  if (losePanel) losePanel->setActive(true);
  if (auto* analytics = app().scenes().findObjectOfType<InGameAnalytics>())
    analytics->SendLevelLoss();
  if (auto* flow = level_management::GameFlow::current()) flow->levelEnded();
  if (auto* guide = app().scenes().findObjectOfType<Onboarding>(true)) guide->stop();
}

// Does nothing once the level is won or lost, so a trip to the background cannot put the pause
// panel over the end panel.
void UIManager::pause() {
  if (paused_ || gameOverShown_ || lostShown_) return;
  paused_ = true;
  app().time().setPaused(true);
  if (input) input->setEnabled(false);
  if (pausePanel) pausePanel->setActive(true);
  if (pauseButton) pauseButton->setActive(false);
}

void UIManager::resume() {
  if (!paused_) return;
  paused_ = false;
  app().time().setPaused(false);
  // After a win the input is left alone, because the reveal switches it off for good.
  if (input && !gameOverShown_) input->setEnabled(true);
  if (pausePanel) pausePanel->setActive(false);
  if (pauseButton) pauseButton->setActive(true);
}

// A finished level is tested first, so back leaves it rather than toggling the pause. Without a
// flow, goHome does nothing.
void UIManager::backPressed() {
  if (gameOverShown_ || lostShown_)
    goHome();
  else if (paused_)
    resume();
  else
    pause();
}

void UIManager::goHome() {
  if (auto* flow = level_management::GameFlow::current()) flow->GoHome();
}

void UIManager::openSettings() {
  if (auto* flow = level_management::GameFlow::current()) flow->OpenSettings();
}

void UIManager::openShop() {
  if (auto* flow = level_management::GameFlow::current()) flow->OpenShop();
}

void UIManager::doubleCoins() {
  if (doubled_ || wonCoins_ <= 0) return;
  auto* ads = velloro_sdk::Advertisement();
  if (!ads) return;
  // Set before the ad is requested, so a second press cannot start another one; the callback
  // clears it again if no reward is earned.
  doubled_ = true;
  if (doubleButton) doubleButton->setActive(false);
  const engine::Ref<UIManager> self(this);
  // The level may be gone when the ad answers, so the callback holds a reference and checks it
  // before touching the HUD.
  ads->ShowRewardedVideo([self](bool rewarded) {
    UIManager* ui = self.get();
    if (!ui) return;
    if (!rewarded) {
      // Not watched to the end: the offer stays.
      ui->doubled_ = false;
      if (ui->doubleButton) ui->doubleButton->setActive(true);
      return;
    }
    // Emits the win's coins a second time and leaves wonCoins_ unchanged: a win of 30 sends 30
    // more and the label reads "+60".
    if (ui->coinBurst) ui->coinBurst->Emit(ui->wonCoins_);
    if (ui->coinsText) ui->coinsText->setText("+" + std::to_string(2 * ui->wonCoins_));
  });
}

engine::widgets::Button* UIManager::continueButtonWidget() const {
  return continueButton.get();
}

}  // namespace project::ui
