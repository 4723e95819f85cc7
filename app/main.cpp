// slash: the game's executable. Plays in a window, or headless for tests, bots and benchmarks.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.hpp"
#include "app/content_location.hpp"
#include "app/dialogue_player.hpp"
#include "app/frame_loop.hpp"
#include "app/game_window.hpp"
#include "app/platform_services.hpp"
#include "engine/assets/content.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_script.hpp"
#include "engine/render/render_system.hpp"
#include "game/bot/game_runner.hpp"
#include "game/bot/level_runner.hpp"
#include "game/game_types.hpp"
#include "game/gameplay/game_manager.hpp"
#include "game/gameplay/player_input.hpp"
#include "game/levels/content_check.hpp"
#include "game/levels/game_flow.hpp"
#include "game/services/install_advertisement.hpp"
#include "game/ui/static_helper.hpp"

namespace {
// "1 heart", "3 hearts".
std::string counted(long n, const char* noun, const char* plural = "s") {
  return std::to_string(n) + " " + noun + (n == 1 ? "" : plural);
}

// A headless run without --frames stops here, so that nothing runs forever by accident.
constexpr long kDefaultHeadlessFrames = 600;

bool sceneFileExists(const app::CommandLine& cl, const std::string& name) {
  std::error_code ec;
  return std::filesystem::is_regular_file(
      std::filesystem::path(cl.contentDir) / "scenes" / (name + ".scene.json"), ec);
}

bool writeReport(const std::string& file, const nlohmann::json& report) {
  std::ofstream out(file);
  out << report.dump(2) << "\n";
  out.close();
  if (!out) {
    engine::Log::error("cannot write the report " + file);
    return false;
  }
  return true;
}
}  // namespace

int main(int argc, char** argv) {
  project::registerGameTypes();
  std::string error;
  auto cl = app::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!cl) {
    std::fprintf(stderr, "slash: %s\n%s", error.c_str(), app::usage().c_str());
    return 2;
  }
  engine::Log::setVerbose(cl->verbose);
  if (!cl->dialogue.empty()) return app::dialogueMain(*cl);
  if (!cl->node.empty() || !cl->plan.empty() || cl->locale != "en") {
    std::fprintf(stderr, "slash: --node, --plan and --locale are for --dialogue FILE\n");
    return 2;
  }
  if (cl->contentDir.empty())
    if (auto found = app::findContentDir(app::executableDir())) cl->contentDir = found->string();
  if (cl->help) {
    std::printf("%s", app::usage(app::sceneNames(cl->contentDir)).c_str());
    return 0;
  }
  if (cl->contentDir.empty()) {
    std::fprintf(stderr, "slash: %s\n", app::contentNotFound(app::executableDir()).c_str());
    return 1;
  }
  if (cl->levels && !cl->bot) {
    std::fprintf(stderr, "slash: --levels is for the bot: add --bot\n");
    return 2;
  }
  if (cl->bot && !cl->replay.empty()) {
    std::fprintf(stderr, "slash: --replay and --bot both want the pointer: choose one\n");
    return 2;
  }
  if (cl->bot && !cl->input.empty() && cl->input != "Tactical" && cl->input != "Consecutive") {
    std::fprintf(stderr, "slash: the bot plays with the Tactical or the Consecutive input only\n");
    return 2;
  }
  const std::string botInput = cl->input.empty() ? "Tactical" : cl->input;

  // A screenshot needs frames drawn, so it renders (in a hidden window) even with --headless.
  const bool windowed = (!cl->headless || !cl->screenshot.empty()) && !cl->checkContent;
  if (windowed && cl->screenshot.empty() && !app::canOpenWindow()) {
    std::fprintf(stderr,
                 "slash: no display to open a window on; run it under xvfb-run (xvfb-run -a "
                 "slash ...), or without a window: slash --headless\n");
    return 1;
  }

  engine::ApplicationConfig config;
  config.contentDir = cl->contentDir;
  config.headless = !windowed;
  config.seed = cl->seed;
  if (app::keepsSaves(*cl)) {
    config.dataDir = cl->dataDir;
    app::usePlatform(config);
  }  // else no data folder at all: the saves live in memory
  engine::Application application(config);
  // A screenshot or a capture is not for the speakers.
  app::usePlatform(application, cl->screenshot.empty() && cl->audioDump.empty());
  engine::audio::CaptureDevice* capture = nullptr;
  if (!cl->audioDump.empty()) {
    auto device = std::make_unique<engine::audio::CaptureDevice>();
    capture = device.get();
    application.subsystem<engine::audio::Audio>().setDevice(std::move(device));
  }

  if (cl->checkContent) {
    std::size_t errors = engine::checkContent(application);
    errors += project::level_management::checkGameContent(application);
    std::fprintf(stderr, "content check: %zu error%s\n", errors, errors == 1 ? "" : "s");
    return errors == 0 ? 0 : 1;
  }

  if (!engine::installContent(application) && application.scenes().buildList().empty()) return 1;
  // No ad network on the desktop: a local provider shows placeholder ads. The facade lives in the
  // persistent scene, so it is there on every screen.
  velloro_sdk::installAdvertisement(application, config.contentDir);
  // The screens and the way between them live across every scene load.
  project::level_management::GameFlow::install(application);
  project::ui::StaticHelper::devMode = cl->dev;
  auto& scenes = application.scenes();
  if (cl->scene && scenes.buildIndexOf(*cl->scene) < 0) {
    if (!sceneFileExists(*cl, *cl->scene)) {
      std::fprintf(stderr, "slash: %s",
                   app::unknownScene(*cl->scene, app::sceneNames(cl->contentDir)).c_str());
      return 2;
    }
    // Fixture and test scenes stay out of build.json; --scene may still start one. It joins the
    // end of the list, so no shipped scene changes its build index.
    std::vector<std::string> list = scenes.buildList();
    list.push_back(*cl->scene);
    scenes.setBuildList(std::move(list));
  }
  // --input TYPE writes the input-type variable before the scene's player reads it.
  if (!cl->input.empty() && !project::PlayerInput::writeInputType(cl->input)) return 2;
  if (cl->bot && !project::PlayerInput::writeInputType(botInput)) return 1;
  std::optional<engine::InputScript> replay;
  if (!cl->replay.empty() && !(replay = engine::InputScript::load(cl->replay))) return 1;
  const bool loaded = cl->scene ? scenes.loadScene(*cl->scene) : scenes.loadScene(0);
  if (!loaded) return 1;
  auto& input = application.subsystem<engine::Input>();
  if (replay) input.play(std::move(*replay));
  if (!cl->record.empty()) input.startRecording();
  const std::string sceneName = scenes.activeScene() ? scenes.activeScene()->name() : "";

  // Headless runs build the draw list too (the null backend draws nothing), so that what would
  // be drawn goes through the same code.
  application.subsystem<engine::render::RenderSystem>();
  const auto wallStart = std::chrono::steady_clock::now();
  const std::uint64_t firstFrame = application.time().frameCount();
  int status = 0;
  std::optional<project::bot::LevelRunner> runner;
  std::optional<project::bot::GameRunner> game;
  // Headless, one level unless told otherwise; in a window, on until it is closed.
  std::optional<int> botLevels = cl->levels;
  if (!botLevels && !windowed) botLevels = 1;
  if (cl->bot && !cl->scene && project::level_management::GameFlow::current()) {
    // The bot plays the game from the home screen, as a player would.
    project::bot::GameRunOptions options;
    options.timeout = cl->botTimeout;
    options.bot.seed = cl->seed;
    options.levels = botLevels;
    game.emplace(application, options);
  } else if (cl->bot) {
    project::bot::LevelRunOptions options;
    options.timeout = cl->botTimeout;
    options.bot.seed = cl->seed;
    options.levels = botLevels;
    options.input = botInput;
    runner.emplace(application, options);
  }
  app::FrameHooks hooks;
  if (game)
    hooks = {[&] { game->beforeFrame(); }, [&] { game->afterFrame(); },
             [&] { return game->done(); }};
  else if (runner)
    hooks = {[&] { runner->beforeFrame(); }, [&] { runner->afterFrame(); },
             [&] { return runner->done(); }};
  if (windowed) {
    status = app::runWindowed(application, *cl, hooks);
  } else {
    // A bot plays until it is done; anything else stops after a while.
    app::FrameLoop loop;
    loop.dt = cl->dt;
    loop.frames = game || runner ? cl->frames : cl->frames.value_or(kDefaultHeadlessFrames);
    app::runFrames(application, loop, hooks);
  }
  const auto frame = static_cast<long>(application.time().frameCount() - firstFrame);
  if (capture) {
    std::string error;
    if (!capture->writeWav(cl->audioDump, error)) {
      std::fprintf(stderr, "slash: cannot write %s: %s\n", cl->audioDump.c_str(), error.c_str());
      return 1;
    }
  }
  if (!cl->record.empty() && !input.stopRecording().save(cl->record)) return 1;
  const double wallSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

  if (game) {
    game->stop();
    for (const auto& level : game->reports())
      std::fprintf(stderr, "bot: level %d (%s) %s in %.1f s, %s, %s, %s, %s, skin %s\n",
                   level.level, level.scene.c_str(), level.outcome.c_str(), level.gameSeconds,
                   counted(level.enemiesKilled, "kill").c_str(),
                   counted(level.hearts.value_or(0), "heart").c_str(),
                   counted(level.stars, "star").c_str(),
                   counted(level.coins.value_or(0), "coin").c_str(), level.skin.c_str());
    const auto& summary = game->summary();
    std::fprintf(stderr, "bot: %s, %s\n", counted(summary.chats, "chat").c_str(),
                 counted(static_cast<long>(summary.purchases.size()), "purchase").c_str());
    if (!cl->report.empty() && !writeReport(cl->report, game->toJson())) return 1;
    if (!project::bot::everyLevelWon(game->reports()) && status == 0) status = 3;
    return status;
  }
  if (runner) {
    runner->stop();
    const auto& levels = runner->reports();
    for (const auto& level : levels)
      std::fprintf(stderr, "bot: %s %s in %.1f s (%s, %s, %s, %s)\n", level.scene.c_str(),
                   level.outcome.c_str(), level.gameSeconds,
                   counted(level.dashes, "dash", "es").c_str(),
                   counted(level.slashes, "slash", "es").c_str(),
                   counted(level.enemiesKilled, "kill").c_str(),
                   counted(level.hearts.value_or(0), "heart").c_str());
    if (!cl->report.empty() && !writeReport(cl->report, project::bot::LevelRunner::toJson(levels)))
      return 1;
    // A level never won fails the run, so that scripts can tell (a loss that a retry mends
    // does not).
    if (!project::bot::everyLevelWon(levels) && status == 0) status = 3;
    return status;
  }
  if (!windowed)
    std::fprintf(stderr, "slash: %s ran %ld frames, %.2f s of game time\n", sceneName.c_str(),
                 frame, application.time().time());
  if (!cl->report.empty()) {
    nlohmann::json report = {{"scene", sceneName},
                             {"frames", frame},
                             {"gameSeconds", application.time().time()},
                             {"wallSeconds", wallSeconds}};
    // A level tells how it stands, so that a replay can be judged from the shell.
    if (const engine::Scene* active = application.scenes().activeScene())
      if (const auto* level = active->findObjectOfType<project::GameManager>()) {
        project::bot::LevelReport outcome;
        project::bot::describeOutcome(outcome, level);
        report["outcome"] = outcome.outcome;
        report["hearts"] = outcome.hearts.value_or(0);
        report["stars"] = outcome.stars;
      }
    if (!writeReport(cl->report, report)) return 1;
  }
  return status;
}
