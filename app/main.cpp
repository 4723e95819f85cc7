// slash: the game's executable. Plays in a window, or headless for tests, bots and benchmarks.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/command_line.hpp"
#include "engine/assets/content.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"

namespace {
// A headless run without --frames stops here, so that nothing runs forever by accident.
constexpr long kDefaultHeadlessFrames = 600;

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
  std::string error;
  auto cl = app::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!cl) {
    std::fprintf(stderr, "slash: %s\n%s", error.c_str(), app::usage().c_str());
    return 2;
  }
  if (cl->help) {
    std::printf("%s", app::usage().c_str());
    return 0;
  }

  engine::ApplicationConfig config;
  config.contentDir = cl->contentDir;
  config.dataDir = cl->dataDir;
  config.headless = cl->headless;
  config.seed = cl->seed;
  engine::Application application(config);

  if (cl->checkContent) {
    std::size_t errors = engine::checkContent(application);
    std::fprintf(stderr, "content check: %zu error%s\n", errors, errors == 1 ? "" : "s");
    return errors == 0 ? 0 : 1;
  }

  if (!engine::installContent(application) && application.scenes().buildList().empty()) return 1;
  auto& scenes = application.scenes();
  const bool loaded = cl->scene ? scenes.loadScene(*cl->scene) : scenes.loadScene(0);
  if (!loaded) return 1;
  const std::string sceneName = scenes.activeScene() ? scenes.activeScene()->name() : "";

  if (!cl->headless)
    engine::Log::info("the window arrives with the renderer; running headless for now");
  const long frames = cl->frames.value_or(kDefaultHeadlessFrames);
  const auto wallStart = std::chrono::steady_clock::now();
  long frame = 0;
  for (; frame < frames && !application.quitRequested(); ++frame) application.step(cl->dt);
  const double wallSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

  if (!cl->report.empty()) {
    nlohmann::json report = {{"scene", sceneName},
                             {"frames", frame},
                             {"gameSeconds", application.time().time()},
                             {"wallSeconds", wallSeconds}};
    if (!writeReport(cl->report, report)) return 1;
  }
  return 0;
}
