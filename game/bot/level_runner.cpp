/*
 * Plays levels in turn with one bot and keeps a report of each attempt. Around an engine step,
 * beforeFrame lets the bot set the pointer and afterFrame judges the result. An attempt runs from
 * startLevel, which takes the baselines, to finishLevel, which measures against them and stores
 * the report. After a win the runner waits for the scene to change; otherwise it loads one itself.
 * Once done_ is set, both hooks do nothing.
 */
#include "game/bot/level_runner.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "game/gameplay/game_manager.hpp"
#include "game/gameplay/player_input.hpp"

namespace project::bot {

LevelRunner::LevelRunner(engine::Application& app, LevelRunOptions options)
    : app_(app), options_(options), bot_(app, options.bot) {
  startLevel();
}

nlohmann::json LevelRunner::toJson(const std::vector<LevelReport>& reports) {
  nlohmann::json out = nlohmann::json::array();
  for (const LevelReport& r : reports) {
    nlohmann::json level = {
        {"buildIndex", r.buildIndex},       {"scene", r.scene},   {"won", r.won},
        {"gameSeconds", r.gameSeconds},     {"dashes", r.dashes}, {"slashes", r.slashes},
        {"enemiesKilled", r.enemiesKilled}, {"frames", r.frames}, {"wallSeconds", r.wallSeconds}};
    level["killTimes"] = r.killTimes;
    // Level 0, an empty skin and unset optionals leave their keys out, so a reader of the array
    // must not rely on them.
    if (r.level > 0) level["level"] = r.level;
    if (r.coins) level["coins"] = *r.coins;
    if (!r.skin.empty()) level["skin"] = r.skin;
    level["outcome"] = r.outcome;
    if (r.hearts) level["hearts"] = *r.hearts;
    level["stars"] = r.stars;
    out.push_back(std::move(level));
  }
  return out;
}

void LevelRunner::startLevel() {
  const engine::Scene* scene = app_.scenes().activeScene();
  scene_ = scene;
  finished_ = false;
  if (!scene) {
    done_ = true;
    return;
  }
  current_ = {};
  current_.buildIndex = scene->buildIndex();
  current_.scene = scene->name();
  levelMarker_ = nullptr;
  // The marker reveals a reload of the same level: the new scene could sit at the old address, and
  // comparing scene pointers alone would then see no change. Without a GameManager the first root
  // object serves.
  if (auto* game = scene->findObjectOfType<GameManager>(true))
    levelMarker_ = game;
  else if (auto roots = scene->rootObjects(); !roots.empty())
    levelMarker_ = roots.front();
  startTime_ = app_.time().time();
  startFrame_ = app_.time().frameCount();
  startWall_ = std::chrono::steady_clock::now();
  bot_.resetStats();
}

bool LevelRunner::sceneChanged() const {
  return app_.scenes().activeScene() != scene_ || !levelMarker_;
}

// Matches attempts by scene name and looks only at later ones: A lost then A won passes, A won
// then A lost fails. An empty list passes.
bool everyLevelWon(const std::vector<LevelReport>& reports) {
  for (std::size_t i = 0; i < reports.size(); ++i) {
    if (reports[i].won) continue;
    // A later attempt at the same level may have won it.
    bool mended = false;
    for (std::size_t j = i + 1; j < reports.size() && !mended; ++j)
      mended = reports[j].won && reports[j].scene == reports[i].scene;
    if (!mended) return false;
  }
  return true;
}

void describeOutcome(LevelReport& report, const GameManager* game) {
  if (!game) return;
  switch (game->outcome()) {
    case GameManager::Outcome::Won:
      report.outcome = "won";
      break;
    case GameManager::Outcome::Lost:
      report.outcome = "lost";
      break;
    case GameManager::Outcome::Playing:
      report.outcome = "playing";
      break;
  }
  report.hearts = game->heartsLeft();
  report.stars = game->stars();
}

void LevelRunner::finishLevel(bool won) {
  current_.won = won;
  describeOutcome(current_, bot_.game());
  current_.gameSeconds = app_.time().time() - startTime_;
  current_.frames = static_cast<long>(app_.time().frameCount() - startFrame_);
  current_.wallSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - startWall_).count();
  current_.dashes = bot_.stats().dashes;
  current_.slashes = bot_.stats().slashes;
  current_.enemiesKilled = bot_.stats().enemiesKilled;
  current_.killTimes = bot_.stats().killTimes;
  reports_.push_back(current_);
  finished_ = true;
  finishedAt_ = app_.time().unscaledTime();
  // A level lost is played again and does not count; a run that keeps losing still ends.
  const auto wins =
      std::count_if(reports_.begin(), reports_.end(), [](const auto& r) { return r.won; });
  // With levels = 3 the run ends at the third win or at the twelfth report (4 * 3), whichever
  // comes first.
  if (options_.levels && (wins >= *options_.levels || static_cast<int>(reports_.size()) >=
                                                          kAttemptsPerLevel * *options_.levels))
    done_ = true;
}

void LevelRunner::loadNext() {
  // A negative build index has no successor; handing on -1 makes loadIndex end the run.
  loadIndex(current_.buildIndex < 0 ? -1 : current_.buildIndex + 1);
}

void LevelRunner::loadIndex(int index) {
  auto& scenes = app_.scenes();
  if (index < 0 || index >= scenes.sceneCountInBuildSettings()) {
    done_ = true;
    return;
  }
  // Written ahead of the load so that the setting is in place before the new scene comes up.
  PlayerInput::writeInputType(options_.input);
  if (!scenes.loadScene(index)) {
    done_ = true;
    return;
  }
  startLevel();
}

void LevelRunner::beforeFrame() {
  if (!done_) bot_.beforeFrame();
}

void LevelRunner::afterFrame() {
  if (done_) return;
  if (!finished_) {
    // Tested before the bot's verdicts, which might otherwise speak of the new scene while
    // current_ still describes the old one.
    if (sceneChanged()) {
      // Something else moved on before the level was won.
      finishLevel(false);
      if (!done_) startLevel();
      return;
    }
    if (bot_.levelWon()) {
      finishLevel(true);
    } else if (bot_.levelLost()) {
      engine::Log::info("bot: lost " + current_.scene + " (" + bot_.situation() + "); again");
      finishLevel(false);
      // finishLevel may just have used up the attempts, so done_ is tested again before the same
      // index is loaded for a retry.
      if (!done_) loadIndex(current_.buildIndex);
    } else if (app_.time().time() - startTime_ > options_.timeout) {
      engine::Log::info("bot: gave up on " + current_.scene + " after " +
                        std::to_string(options_.timeout) + " s (" + bot_.situation() + ")");
      finishLevel(false);
      if (!done_) loadNext();
    }
    return;
  }
  // Won: the bot clicks continue; the scene that loads is the next level.
  if (sceneChanged()) {
    startLevel();
  } else if (app_.time().unscaledTime() - finishedAt_ > options_.continueWait) {
    engine::Log::error("bot: the continue button of " + current_.scene +
                       " did not lead anywhere; loading the next level directly");
    loadNext();
  }
}

void LevelRunner::stop() {
  // A win still waiting for its next scene is already in reports_, and finished_ keeps it from
  // being added twice.
  if (!done_ && !finished_ && scene_) finishLevel(false);
  done_ = true;
}

void LevelRunner::runHeadless(double dt, std::optional<long> maxFrames) {
  for (long i = 0; !done_ && !app_.quitRequested() && (!maxFrames || i < *maxFrames); ++i) {
    beforeFrame();
    app_.step(dt);
    afterFrame();
  }
}

}  // namespace project::bot
