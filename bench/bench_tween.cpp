// Tween costs: many tweens and sequences running at once, and tweens made and ended every frame.
//
// Workloads (every frame is one Application::step of 1/60 s):
//   Tweens/10000      10,000 transform tweens (local position, scale, one axis), endless restart
//                     loops of 0.5..1.1 s, on 10,000 scene objects, advanced for 1,000 frames
//   Sequences/1000    1,000 endless sequences of 5 steps (scale, joined move, wait, callback,
//                     a float tween inserted at 0), advanced for 1,000 frames
//   Churn/100         100 punch tweens made every frame, each ending after 0.25 s, for 1,000
//                     frames
// Targets: at most 1 ms per frame for the 10,000 tweens, and no heap allocation per frame once
// the tweens run. One iteration is 1,000 frames (its time is theirs); the counters give
// ms_per_frame, worst_frame_ms and allocs_per_frame.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

#include "bench/support/allocation_counter.hpp"
#include "bench/support/bench_main.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "engine/tween/shortcuts.hpp"
#include "engine/tween/tween_manager.hpp"

namespace {

using engine::tween::Ease;
using engine::tween::TweenManager;
namespace tw = engine::tween;

constexpr double kFrame = 1.0 / 60;
constexpr int kFrames = 1000;

// One benchmark iteration is kFrames frames; each frame is timed on its own so that the worst
// one shows too.
template <class Frame>
void runFrames(benchmark::State& state, Frame&& frame) {
  std::uint64_t allocations = 0, frames = 0;
  double ms = 0, worst = 0;
  for (auto _ : state) {
    for (int i = 0; i < kFrames; ++i) {
      const std::uint64_t before = bench::allocations();
      const auto start = std::chrono::steady_clock::now();
      frame();
      const auto end = std::chrono::steady_clock::now();
      allocations += bench::allocations() - before;
      const double elapsed = std::chrono::duration<double, std::milli>(end - start).count();
      ms += elapsed;
      worst = std::max(worst, elapsed);
    }
    frames += kFrames;
  }
  const double n = static_cast<double>(frames);
  state.counters["ms_per_frame"] = ms / n;
  state.counters["worst_frame_ms"] = worst;
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / n;
}

void BM_Tweens(benchmark::State& state) {
  engine::Log::setEcho(false);
  engine::Application app;
  engine::Scene& scene = app.scenes().createScene("bench");
  const auto n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    engine::Transform& t = scene.createObject("o").transform();
    const float duration = 0.5f + 0.1f * static_cast<float>(i % 7);
    tw::Tween tween;
    switch (i % 3) {
      case 0:
        tween = tw::localPosition(t, {1, 2, 0}, duration);
        break;
      case 1:
        tween = tw::localScale(t, 2, duration).setEase(Ease::InOutSine);
        break;
      default:
        tween = tw::localPositionY(t, 3, duration).setEase(Ease::OutBounce);
        break;
    }
    tween.setLoops(-1);
  }
  app.step(kFrame);  // the first update captures every start value
  runFrames(state, [&] { app.step(kFrame); });
  state.counters["tweens"] = static_cast<double>(TweenManager::of(app).activeCount());
}
BENCHMARK(BM_Tweens)->Name("BM_Tweens")->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_Sequences(benchmark::State& state) {
  engine::Log::setEcho(false);
  engine::Application app;
  engine::Scene& scene = app.scenes().createScene("bench");
  TweenManager& tweens = TweenManager::of(app);
  const auto n = static_cast<int>(state.range(0));
  std::vector<float> values(static_cast<std::size_t>(n));
  std::uint64_t callbacks = 0;
  for (int i = 0; i < n; ++i) {
    engine::Transform& t = scene.createObject("o").transform();
    float* v = &values[static_cast<std::size_t>(i)];
    tw::Sequence s = tweens.sequence();
    s.append(tw::localScale(t, 1.5f, 0.25f))
        .join(tw::localPositionY(t, 2, 0.5f))
        .appendInterval(0.25f)
        .appendCallback([&callbacks] { ++callbacks; })
        .insert(0, tweens.to([v] { return *v; }, [v](float x) { *v = x; }, 1, 1))
        .setLoops(-1)
        .setEase(Ease::InOutQuad);
  }
  app.step(kFrame);
  runFrames(state, [&] { app.step(kFrame); });
  state.counters["callbacks"] = static_cast<double>(callbacks);
}
BENCHMARK(BM_Sequences)->Name("BM_Sequences")->Arg(1000)->Unit(benchmark::kMillisecond);

// The pool at work: a steady stream of short tweens (hit punches) made and ended every frame.
void BM_Churn(benchmark::State& state) {
  engine::Log::setEcho(false);
  engine::Application app;
  engine::Scene& scene = app.scenes().createScene("bench");
  const auto n = static_cast<int>(state.range(0));
  std::vector<engine::Transform*> targets;
  for (int i = 0; i < n; ++i) targets.push_back(&scene.createObject("o").transform());
  const auto frame = [&] {
    for (engine::Transform* t : targets) tw::punchScale(*t, {0.25f, 0.25f, 0.25f}, 0.25f);
    app.step(kFrame);
  };
  for (int i = 0; i < 30; ++i) frame();  // the pool grows to its steady size
  runFrames(state, frame);
}
BENCHMARK(BM_Churn)->Name("BM_Churn")->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace

SLASH_BENCHMARK_MAIN()
