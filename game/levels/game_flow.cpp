// Sections:
//   Install and lifecycle: current(), install(), onCreate(), onFrameTick() (the back key)
//   Where the player is: screen(), currentLevel(), levelsWon(), resumeLevel(), playTarget()
//   Coins and progress: coinsForKill(), levelWon(), levelEnded()
//   Screens: the buttons' actions, Play() through ResetProgress(), Back()
//   Changing scenes: go(), startLevel(), fadeTo(), transition()

#include "game/levels/game_flow.hpp"

#include <algorithm>

#include "engine/assets/asset_database.hpp"
#include "engine/assets/scene_reader.hpp"
#include "engine/assets/template.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/input/input.hpp"
#include "engine/widgets/image.hpp"
#include "game/gameplay/game_manager.hpp"
#include "game/levels/level_list.hpp"
#include "game/levels/level_loader.hpp"
#include "game/levels/scene_utility.hpp"
#include "game/services/ad_placeholder.hpp"
#include "game/shop/skin_variable.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/variables/bool_variable.hpp"
#include "game/variables/int_variable.hpp"

namespace project::level_management {
namespace {
// SDL's key code of Escape, which a phone's back button arrives as.
constexpr engine::Input::KeyCode kBackKey = 27;
// Real seconds a scene change may take before the fade gives up waiting (logged).
constexpr double kChangeTimeout = 10;

// The single slot behind current(). It is a Ref, so it holds the flow without a raw pointer, and
// as a function-local static it is built on first use.
engine::Ref<GameFlow>& instance() {
  static engine::Ref<GameFlow> flow;
  return flow;
}
}  // namespace

// --- Install and lifecycle -------------------------------------------------------------------

GameFlow* GameFlow::current() {
  return instance().get();
}

// Calling this again returns the flow that already exists. On the first call current() is set by
// onCreate(), not here, so the return value is looked up in the new object's children, inactive
// ones included.
GameFlow* GameFlow::install(engine::Application& app) {
  if (GameFlow* flow = current()) return flow;
  auto* tmpl = app.subsystem<engine::AssetDatabase>().load<engine::Template>("prefabs/game_flow");
  if (!tmpl) {
    engine::Log::error("the game flow cannot start: prefabs/game_flow is missing");
    return nullptr;
  }
  engine::SceneObject* root = engine::instantiateInto(app.scenes().persistentScene(), *tmpl);
  GameFlow* flow = root ? root->getComponentInChildren<GameFlow>(true) : nullptr;
  if (!flow) engine::Log::error("prefabs/game_flow has no GameFlow component");
  return flow;
}

// Registers this flow for current() and claims the back key. The fade image starts clear and
// inactive, and transition() switches it on for the length of a scene change.
void GameFlow::onCreate() {
  instance() = this;
  app().claimBackKey(true);
  if (settingsPanel) settingsPanel->setActive(false);
  if (fade) {
    fade->setAlpha(0);
    fade->sceneObject().setActive(false);
  }
  if (!levelList) engine::Log::error("GameFlow: levelList is not set; there are no levels");
}

void GameFlow::onDestroy() {
  // The slot is emptied only while it still names this object, so destroying an older flow cannot
  // unregister a newer one.
  if (instance().get() == this) instance() = nullptr;
  app().claimBackKey(false);
}

void GameFlow::onFrameTick() {
  if (app().subsystem<engine::Input>().keyDown(kBackKey)) Back();
}

// --- Where the player is ---------------------------------------------------------------------

engine::Scene* GameFlow::transientScene() const {
  // The flow itself lives in the persistent scene, so that scene never counts as a screen. Callers
  // get null when it is the active scene or when none is active.
  engine::Scene* active = app().scenes().activeScene();
  return active && !app().scenes().isPersistent(*active) ? active : nullptr;
}

std::string GameFlow::activeName() const {
  const engine::Scene* s = transientScene();
  return s ? s->name() : std::string();
}

// Works the screen out from the active scene's name on every call, so no stored state can go
// stale. Home, map and shop names win over the level list, and a chat name wins over a level name.
GameFlow::Screen GameFlow::screen() const {
  const engine::Scene* s = transientScene();
  if (!s) return Screen::None;
  const std::string& name = s->name();
  if (name == homeScene) return Screen::Home;
  if (name == mapScene) return Screen::Map;
  if (name == shopScene) return Screen::Shop;
  if (levelList) {
    for (const auto& c : levelList->chapters())
      if (c.chat == name) return Screen::Chat;
    if (levelList->isLevel(name)) return Screen::Level;
  }
  // A scene outside the list still counts as a level when it holds a GameManager. Screen::Level
  // can therefore go with a currentLevel() of 0, which callers have to allow for.
  if (s->findObjectOfType<GameManager>(true)) return Screen::Level;
  return Screen::Other;
}

int GameFlow::currentLevel() const {
  const engine::Scene* s = transientScene();
  return s ? levelNumberOf(*s) : 0;
}

// A pool scene can serve many numbers, so the name alone does not give the answer. With 40 ordered
// levels, index 42 in a pool scene returns 42, even if that scene is also ordered level 7. With
// index 5 in the scene of level 7, the index does not match and 7 is returned.
int GameFlow::levelNumberOf(const engine::Scene& scene) const {
  const engine::Scene* s = &scene;
  if (!levelList || !levelList->isLevel(s->name())) return 0;
  const int index = levelIndex ? levelIndex->Value() : 0;
  const std::string& name = s->name();
  // The index names the level when it led here; a level opened directly has its own place.
  if (index >= 1 && (levelList->sceneOf(index) == name || index > levelList->levelCount()))
    return index;
  const int own = levelList->numberOf(name);
  // A scene found only in the pool has no number of its own, so it takes the index, raised to at
  // least 1.
  return own > 0 ? own : std::max(index, 1);
}

int GameFlow::levelsWon() const {
  return levelsWonStore ? std::max(0, levelsWonStore->Value()) : 0;
}

int GameFlow::resumeLevel() const {
  const int n = resumeLevelStore ? resumeLevelStore->Value() : 0;
  // A stored number that is not unlocked is ignored: with 3 levels won, 5 is above the limit of 4
  // and gives 0, so playTarget() falls back to level 4.
  return isUnlocked(n) ? n : 0;
}

int GameFlow::playTarget() const {
  const int resume = resumeLevel();
  return resume > 0 ? resume : levelsWon() + 1;
}

bool GameFlow::settingsOpen() const {
  return settingsPanel && settingsPanel->activeSelf();
}

// --- Coins and progress ----------------------------------------------------------------------

int GameFlow::coinsForKill(int combo) const {
  // With the default values, combo 1 pays 2 coins and combo 3 pays 2 + 1 * 2 = 4. A combo below 1
  // pays like the first, and the result never drops below zero.
  return std::max(0, coinsPerKill + coinsPerComboStep * std::max(0, combo - 1));
}

// Updates levels won, the resume level and the stars, but only returns the coins; the coins store
// is not changed here. With the default values a first win with 3 stars returns 20 + 3 * 10 = 50,
// and a replay that raises 1 star to 2 returns 5 + 10 = 15.
int GameFlow::levelWon(int stars) {
  const int n = currentLevel();
  if (n < 1) return 0;
  lastLevel_ = n;
  // Must be read before levelsWonStore is raised to n, or no win would ever count as the first.
  const bool first = n > levelsWon();
  if (first && levelsWonStore) levelsWonStore->SetValue(n);
  if (resumeLevelStore) resumeLevelStore->SetValue(0);
  // Keeps the value within the two bits of a level's entry and above 0, which means no stars kept.
  stars = std::clamp(stars, 1, 3);
  const int best = levelStars(n);
  int bonus = 0;
  if (stars > best) {
    bonus = (stars - best) * coinsPerNewStar;
    int shift = 0;
    // Clears only this level's two bits before setting them, so the other levels in the same store
    // keep their stars.
    if (common::variables::IntVariable* v = starsStoreOf(n, shift))
      v->SetValue((v->Value() & ~(3 << shift)) | (stars << shift));
    else
      engine::Log::error("GameFlow: no starsStores entry for level " + std::to_string(n) +
                         "; its stars are not kept");
  }
  return (first ? firstWinCoins : replayWinCoins) + bonus;
}

// Fifteen levels use 30 bits of a store, which leaves the sign bit alone. Level 17 lands in store
// 1 at shift 2 * (16 % 15) = 2. Changing kLevelsPerStarStore would move the stars already saved.
common::variables::IntVariable* GameFlow::starsStoreOf(int number, int& shift) const {
  if (number < 1) return nullptr;
  const auto store = static_cast<std::size_t>((number - 1) / kLevelsPerStarStore);
  shift = 2 * ((number - 1) % kLevelsPerStarStore);
  return store < starsStores.size() ? starsStores[store].get() : nullptr;
}

int GameFlow::levelStars(int number) const {
  int shift = 0;
  const common::variables::IntVariable* v = starsStoreOf(number, shift);
  return v ? (v->Value() >> shift) & 3 : 0;
}

int GameFlow::totalStars() const {
  int total = 0;
  // Counts every level the stores have room for, not the length of the level list; a null entry
  // adds 0.
  const int count = static_cast<int>(starsStores.size()) * kLevelsPerStarStore;
  for (int n = 1; n <= count; ++n) total += levelStars(n);
  return total;
}

void GameFlow::levelEnded() {
  if (resumeLevelStore) resumeLevelStore->SetValue(0);
}

// --- Screens ---------------------------------------------------------------------------------

void GameFlow::Play() {
  PlayLevel(playTarget());
}

void GameFlow::OpenLevelMap() {
  go(mapScene);
}

void GameFlow::OpenShop() {
  // Remembered before the scene changes, because once the shop is active screen() no longer tells
  // where the player came from. Back() uses it to choose between NextLevel() and GoHome().
  shopToNextLevel_ = screen() == Screen::Level;
  go(shopScene);
}

void GameFlow::GoHome() {
  if (screen() == Screen::Level && currentLevel() > 0) {
    // Leaving a level on purpose is not a level to come back to.
    levelEnded();
  }
  go(homeScene);
}

void GameFlow::Quit() {
  app().quit();
}

void GameFlow::OpenSettings() {
  if (settingsPanel) settingsPanel->setActive(true);
}

void GameFlow::CloseSettings() {
  if (settingsPanel) settingsPanel->setActive(false);
}

// Handles one thing per press, in a fixed order: a running transition or an ad swallows the key,
// then an open settings panel closes, and only then does the screen decide.
void GameFlow::Back() {
  // An ad on screen takes the back key for itself.
  if (busy_ || velloro_sdk::AdPlaceholder::HoldsBackKey()) return;
  if (settingsOpen()) {
    CloseSettings();
    return;
  }
  switch (screen()) {
    case Screen::Home:
      Quit();
      return;
    case Screen::Shop:
      if (shopToNextLevel_)
        NextLevel();
      else
        GoHome();
      return;
    case Screen::Level:
      // In a level the UI manager decides what the key does; going home is the fallback for a
      // level scene without one.
      if (auto* ui = app().scenes().findObjectOfType<ui::UIManager>()) {
        ui->backPressed();
        return;
      }
      GoHome();
      return;
    case Screen::None:
      Quit();
      return;
    default:
      GoHome();
      return;
  }
}

void GameFlow::PlayLevel(std::int32_t number) {
  if (!levelList || number < 1) {
    engine::Log::error("GameFlow: there is no level " + std::to_string(number));
    return;
  }
  // Only this entry checks the lock, and Play() passes through it. NextLevel(), RestartLevel() and
  // ChatFinished() call startLevel() directly.
  if (!isUnlocked(number)) {
    engine::Log::info("GameFlow: level " + std::to_string(number) + " is still locked");
    return;
  }
  startLevel(number);
}

// Works from the level itself and from the shop opened after it, where lastLevel_ stands in for
// the current level. If that level ends its chapter and the chapter has a chat, the chat comes
// first and ChatFinished() carries on from chatLevel_.
void GameFlow::NextLevel() {
  const int n = screen() == Screen::Level ? currentLevel() : lastLevel_;
  shopToNextLevel_ = false;
  if (n < 1) {
    Play();
    return;
  }
  const std::string chat = levelList ? levelList->chatAfter(n) : std::string();
  if (!chat.empty() && screen() != Screen::Chat) {
    chatLevel_ = n;
    replayingChat_ = false;
    go(chat);
    return;
  }
  startLevel(n + 1);
}

void GameFlow::RestartLevel() {
  const int n = currentLevel();
  if (n >= 1) {
    startLevel(n);
    return;
  }
  // A scene outside the level list (a test arena) simply starts again.
  go(activeName());
}

void GameFlow::ReplayChat(std::int32_t chapter) {
  if (!levelList || chapter < 0 || chapter >= static_cast<int>(levelList->chapters().size()))
    return;
  const std::string& chat = levelList->chapters()[static_cast<std::size_t>(chapter)].chat;
  if (chat.empty()) return;
  replayingChat_ = true;
  // The chapter's last level, the same value NextLevel() leaves for a first showing, so
  // ChatFinished() finds the chapter in the same way. If chapter 1 starts at level 11 and has 8
  // levels, this is 18.
  chatLevel_ =
      levelList->firstOfChapter(chapter) +
      static_cast<int>(levelList->chapters()[static_cast<std::size_t>(chapter)].levels.size()) - 1;
  go(chat);
}

void GameFlow::ChatFinished() {
  if (busy_) return;
  const int chapter = levelList ? levelList->chapterOf(chatLevel_) : -1;
  if (chapter >= 0 && chatGiftStore) {
    // Two bits a chapter: the chat was played, and its gift was paid.
    std::int32_t bits = chatGiftStore->Value();
    // Chapter 1 uses bit 2 for played and bit 3 for paid, so a first happy ending there adds 4 + 8
    // = 12 to the value. An unhappy one adds only 4 and leaves the gift open for a replay.
    bits |= 1 << (2 * chapter);
    const bool happy = chatOutcome && chatOutcome->Value();
    if (happy && !(bits & (1 << (2 * chapter + 1)))) {
      bits |= 1 << (2 * chapter + 1);
      if (coins) coins->SetValue(coins->Value() + chatGiftCoins);
    }
    chatGiftStore->SetValue(bits);
  }
  if (replayingChat_ || chatLevel_ < 1) {
    replayingChat_ = false;
    go(homeScene);
    return;
  }
  startLevel(chatLevel_ + 1);
}

bool GameFlow::chatPlayed(int chapter) const {
  // Two bits for each of 15 chapters fill 30 bits, so a chapter from 15 up reads as not played.
  // chatsPlayed() counts over the same range.
  return chapter >= 0 && chapter < 15 && chatGiftStore &&
         (chatGiftStore->Value() & (1 << (2 * chapter)));
}

int GameFlow::chatsPlayed() const {
  int n = 0;
  for (int c = 0; c < 15; ++c) n += chatPlayed(c) ? 1 : 0;
  return n;
}

void GameFlow::ResetProgress() {
  if (levelsWonStore) levelsWonStore->SetValue(0);
  if (resumeLevelStore) resumeLevelStore->SetValue(0);
  if (chatGiftStore) chatGiftStore->SetValue(0);
  for (const auto& store : starsStores)
    if (store) store->SetValue(0);
  if (coins) coins->SetValue(0);
  if (auto* list = skins.get()) {
    for (const auto& skin : list->Skins())
      if (skin) skin->ResetLocked();
    // After the skins are locked again the selection returns to the first in the list, so a skin
    // that was bought does not stay selected.
    if (!list->Skins().empty()) list->SetValue(list->Skins().front());
  }
  lastLevel_ = 0;
  engine::Log::info("progress reset");
}

// --- Changing scenes -------------------------------------------------------------------------

void GameFlow::go(std::string scene) {
  // A request made during a transition is dropped, not queued.
  if (busy_ || scene.empty()) return;
  startRoutine(transition([this, scene] {
    // Read when the screen is black, not when the button was pressed, so it names the scene that
    // is really being left. The target name is captured by value because the routine outlives this
    // call.
    const std::string leaving = activeName();
    if (leaving.empty())
      SceneUtility::LoadScene(scene);
    else
      startRoutine(SceneUtility::SwapScenes(leaving, scene, {}));
  }));
}

void GameFlow::startLevel(int number) {
  if (busy_ || !levelList) return;
  if (!levelLoaderPrefab) {
    engine::Log::error("GameFlow: levelLoaderPrefab is not set; levels cannot load");
    return;
  }
  // Written before the level loads, so a game closed mid-level can resume it. levelWon() and
  // levelEnded() set it back to 0.
  if (resumeLevelStore) resumeLevelStore->SetValue(number);
  lastLevel_ = number;
  startRoutine(transition([this, number] {
    engine::Scene* here = transientScene();
    if (!here) {
      // Nothing to swap out (start-up): the level simply loads.
      if (levelIndex) levelIndex->SetValue(number);
      // Past the ordered list sceneOf() is empty, and without a loader to draw a scene the first
      // of the pool is used.
      const std::string scene = levelList->sceneOf(number);
      SceneUtility::LoadScene(scene.empty() && !levelList->randomPool().empty()
                                  ? levelList->randomPool().front()
                                  : scene);
      return;
    }
    // The loader swaps the level in for the scene it is placed in.
    engine::SceneObject* root = engine::instantiateInto(*here, *levelLoaderPrefab);
    auto* loader = root ? root->getComponentInChildren<LevelLoader>(true) : nullptr;
    if (!loader) {
      engine::Log::error("GameFlow: levelLoaderPrefab has no LevelLoader");
      return;
    }
    // The old index is read before it is overwritten, since the branches below depend on whether
    // it changed. The loader is already in the scene by then, so it is there when the index
    // changes.
    const int before = levelIndex ? levelIndex->Value() : 0;
    if (levelIndex) levelIndex->SetValue(number);
    const bool sameScene = levelList->sceneOf(number) == here->name() ||
                           (number > levelList->levelCount() && before == number);
    if (sameScene) {
      // The loader never reloads a loaded scene: a restart swaps the scene for itself.
      startRoutine(SceneUtility::SwapScenes(here->name(), here->name(), {}));
    } else if (before == number || !levelIndex) {
      // Writing the number the index already held is no change for the loader to react to, so it
      // is told directly; the same goes when there is no index at all.
      loader->LoadLevel(number);
    }
  }));
}

// Moves one frame's step towards alpha and returns true on arrival. At 0.18 seconds a frame of
// 0.018 moves it by 0.1. The min and max stop at the target itself, so the exact comparison holds.
// Unscaled time keeps the fade going while the game is paused, and zero seconds finishes in one
// call.
bool GameFlow::fadeTo(float alpha, float seconds) {
  if (!fade) return true;
  const float a = fade->alpha();
  const float step = seconds > 0 ? app().time().unscaledDeltaTime() / seconds : 1.f;
  const float next = alpha > a ? std::min(alpha, a + step) : std::max(alpha, a - step);
  fade->setAlpha(next);
  return next == alpha;
}

// Holds busy_ from the fade-out to the end of the fade-in, so go(), startLevel() and Back() refuse
// to begin a second change meanwhile. `start` only has to begin the change; the loop after it
// waits for the result.
engine::Routine GameFlow::transition(std::function<void()> start) {
  busy_ = true;
  engine::Scene* leaving = transientScene();
  // A marker in the scene being left: it reads null once that scene is gone, even if a new scene
  // of the same name takes its place.
  engine::Ref<engine::SceneObject> marker(leaving ? &leaving->createObject("(leaving)") : nullptr);
  // Kept as a flag because `leaving` may point to a destroyed scene later on, while an empty
  // marker alone could also mean there was no scene to begin with.
  const bool hadScene = leaving != nullptr;
  if (allowActivation) allowActivation->SetValue(false);
  if (fade) fade->sceneObject().setActive(true);
  while (!fadeTo(1, fadeSeconds)) co_await engine::nextFrame();
  // The black frame is drawn before anything changes under it.
  co_await engine::nextFrame();
  // The level being left may have been paused or slowed, and the next scene must not inherit that.
  app().time().setPaused(false);
  app().time().setTimeScale(1);
  CloseSettings();
  start();
  if (allowActivation) allowActivation->SetValue(true);
  const double begun = app().time().realtimeSinceStartup();
  while (true) {
    // Both conditions matter: the old scene must be gone and another must be active and loaded,
    // since the old one can still be active while the new one loads.
    const bool left = !hadScene || !marker;
    engine::Scene* now = transientScene();
    if (left && now && now->isLoaded()) break;
    // Also ends the wait when `start` returned without beginning a change, so the screen does not
    // stay black and busy_ is released.
    if (app().time().realtimeSinceStartup() - begun > kChangeTimeout) {
      engine::Log::error("GameFlow: the scene change did not finish; showing what there is");
      break;
    }
    co_await engine::nextFrame();
  }
  // One frame for the new scene's starts, so its first drawn frame is a finished one.
  co_await engine::nextFrame();
  while (!fadeTo(0, fadeSeconds)) co_await engine::nextFrame();
  if (fade) fade->sceneObject().setActive(false);
  busy_ = false;
}

}  // namespace project::level_management
