// One frame of the combat arena, headless with the null renderer.
//
// Workload: content/scenes/arena.scene.json (the player template, three training dummies, the
// walls, HitStop, EffectManager, ScreenShake) driven by a scripted Tactical player: every 40
// frames a press, a 20-frame drag (slow motion and the aiming line), a hold of 10 frames and a
// release that dashes across the room (up through a dummy, or back down), then 10 frames of
// coasting. The scene is
// loaded again every 600 frames (outside the timing) so that the dummies are always there to be
// slashed. Each iteration is one Application::step of 1/60 s: input, player input, controller and
// visuals, physics, animators, tweens, effects, shake and the draw list.
//
//   BM_ArenaFrame   time per frame; counter: physics steps per frame (fewer than 0.83 while the
//                   aiming slow motion holds game time back)

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/assets/content.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/render/render_system.hpp"
#include "game/gameplay/player_input.hpp"

namespace {

constexpr double kDt = 1.0 / 60;
constexpr int kFramesPerLoad = 600;
constexpr int kCycle = 40;

/// Alternates a dash up through the middle dummy (and on into the wall) with one back down.
engine::InputScript tacticalScript() {
  engine::InputScript s;
  for (int start = 0, i = 0; start + kCycle <= kFramesPerLoad; start += kCycle, ++i) {
    const float dir = i % 2 == 0 ? 1.f : -1.f;
    s.press(start, {0, 0}, true);
    s.dragTo(start + 20, {0.2f * dir, 2.5f * dir}, true);
    s.moveTo(start + 30, {0.2f * dir, 2.5f * dir}, true);
    s.release(start + 30);
  }
  return s;
}

struct Arena {
  engine::Application app;
  Arena() : app(config()) {
    engine::Log::setEcho(false);
    engine::installContent(app);
    std::vector<std::string> list = app.scenes().buildList();
    list.push_back("arena");
    app.scenes().setBuildList(std::move(list));
    app.subsystem<engine::render::RenderSystem>();
    project::PlayerInput::writeInputType("Tactical");
  }
  ~Arena() { engine::Log::setEcho(true); }
  static engine::ApplicationConfig config() {
    engine::ApplicationConfig c;
    c.contentDir = SLASH_SOURCE_DIR "/content";
    return c;
  }
  void load() {
    app.scenes().loadScene("arena");
    app.step(kDt);
    app.subsystem<engine::Input>().play(tacticalScript());
  }
};

void BM_ArenaFrame(benchmark::State& state) {
  Arena arena;
  arena.load();
  int frame = 0;
  const auto stepsBefore = arena.app.time().physicsStepCount();
  std::uint64_t stepsPaused = 0;
  for (auto _ : state) {
    arena.app.step(kDt);
    if (++frame == kFramesPerLoad) {
      state.PauseTiming();
      const auto before = arena.app.time().physicsStepCount();
      arena.load();
      stepsPaused += arena.app.time().physicsStepCount() - before;
      frame = 0;
      state.ResumeTiming();
    }
  }
  const auto steps = arena.app.time().physicsStepCount() - stepsBefore - stepsPaused;
  state.counters["physicsSteps/frame"] =
      benchmark::Counter(static_cast<double>(steps) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ArenaFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
