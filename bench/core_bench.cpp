// Core runtime costs: the frame's tick loops, loading a scene file, raising an event.
//
// Workloads:
//   Tick/*         1,000 objects x 3 components, 1,000 frames at dt 0.02 (one physics step each)
//   SceneLoad/*    a 1,000-object scene file (100 roots x 9 children), loadScene in Single mode
//   EventRaise/*   engine::Event<int> with N listeners
// Every benchmark ends with a summary of its figures against its target.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "bench/support/allocation_counter.hpp"
#include "engine/assets/content.hpp"
#include "engine/assets/reflect.hpp"
#include "engine/core/application.hpp"
#include "engine/core/event.hpp"
#include "engine/core/log.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/vector.hpp"
#include "game/game_types.hpp"
#include "support/temp_dir.hpp"

// --- Bench-only content types ----------------------------------------------------------------

namespace bench {

/// The scene file's main component: a float, an int, a vector and a reference to another
/// object's probe.
class Probe : public engine::Component {
 public:
  float speed = 1;
  int count = 0;
  engine::Vec3 offset;
  engine::Ref<Probe> partner;

  static void reflect(engine::TypeInfo<Probe>& t) {
    t.field("speed", &Probe::speed)
        .field("count", &Probe::count)
        .field("offset", &Probe::offset)
        .field("partner", &Probe::partner);
  }
};

/// A second component on every other object.
class Spin : public engine::Component {
 public:
  float degreesPerSecond = 0;
  engine::Vec3 axis{0, 0, 1};

  static void reflect(engine::TypeInfo<Spin>& t) {
    t.field("degreesPerSecond", &Spin::degreesPerSecond).field("axis", &Spin::axis);
  }
};

}  // namespace bench

ENGINE_REGISTER(bench::Probe, "BenchProbe");
ENGINE_REGISTER(bench::Spin, "BenchSpin");

namespace {

using Clock = std::chrono::steady_clock;

double nsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
}

// --- Summary ---------------------------------------------------------------------------------
// Figures worth reading after the table, with their targets.

struct Figure {
  std::string text;
  double value = 0;
  double target = -1;  // < 0: no target, just a figure
  const char* unit = "";
};
/// The figures of each workload, in the order the workloads first reported.
std::vector<std::pair<std::string, std::vector<Figure>>>& summaries() {
  static std::vector<std::pair<std::string, std::vector<Figure>>> all;
  return all;
}
std::vector<Figure>& summary(const std::string& workload) {
  for (auto& [name, figures] : summaries())
    if (name == workload) return figures;
  return summaries().emplace_back(workload, std::vector<Figure>{}).second;
}
void report(const std::string& workload, std::vector<Figure> figures) {
  summary(workload) = std::move(figures);  // the last run (repetitions overwrite)
}

void printSummary() {
  std::printf("\n==== core_bench summary (nproc %ld) ====\n", sysconf(_SC_NPROCESSORS_ONLN));
  bool allMet = true;
  for (const auto& [workload, figures] : summaries()) {
    std::printf("%s\n", workload.c_str());
    for (const Figure& f : figures) {
      std::printf("  %-44s %12.3f %-6s", f.text.c_str(), f.value, f.unit);
      if (f.target >= 0) {
        const bool met = f.value <= f.target;
        allMet = allMet && met;
        std::printf(" target <= %g%s%s: %s", f.target, *f.unit ? " " : "", f.unit,
                    met ? "met" : "MISSED");
      }
      std::printf("\n");
    }
  }
  std::printf("%s\n", allMet ? "all targets met" : "SOME TARGETS MISSED");
}

// --- 1. Ticking ------------------------------------------------------------------------------

constexpr int kTickObjects = 1000;
constexpr int kComponentsPerObject = 3;
constexpr int kFramesPerIteration = 1000;
constexpr double kFrameSeconds = 0.02;  // exactly one fixed physics step per frame

/// Trivial work on every hook that the optimiser must keep.
class Busy final : public engine::Component {
 public:
  void onPhysicsTick() override {
    ++calls;
    benchmark::DoNotOptimize(calls);
  }
  void onFrameTick() override {
    ++calls;
    benchmark::DoNotOptimize(calls);
  }
  void onLateTick() override {
    ++calls;
    benchmark::DoNotOptimize(calls);
  }
  std::uint64_t calls = 0;
};

/// Overrides nothing, so the frame never calls it: what is left is the frame's fixed cost.
class Idle final : public engine::Component {};

/// Time stamps around each tick phase: the first of these is created before the workload and
/// ticks first in every list, the last one is created after it and ticks last.
struct PhaseTimes {
  Clock::time_point physicsStart, frameStart, lateStart;
  double physicsNs = 0, frameNs = 0, lateNs = 0;
};

class PhaseMark final : public engine::Component {
 public:
  PhaseMark(PhaseTimes& times, bool first) : times_(times), first_(first) {}
  void onPhysicsTick() override {
    if (first_)
      times_.physicsStart = Clock::now();
    else
      times_.physicsNs += nsSince(times_.physicsStart);
  }
  void onFrameTick() override {
    if (first_)
      times_.frameStart = Clock::now();
    else
      times_.frameNs += nsSince(times_.frameStart);
  }
  void onLateTick() override {
    if (first_)
      times_.lateStart = Clock::now();
    else
      times_.lateNs += nsSince(times_.lateStart);
  }

 private:
  PhaseTimes& times_;
  bool first_;
};

template <class C>
void tickBenchmark(benchmark::State& state, const char* workload) {
  engine::Application app;
  engine::Scene& scene = app.scenes().createScene("tick bench");
  PhaseTimes phases;
  scene.createObject("first").addComponent<PhaseMark>(phases, true);
  for (int i = 0; i < kTickObjects; ++i) {
    engine::SceneObject& object = scene.createObject("object " + std::to_string(i));
    for (int k = 0; k < kComponentsPerObject; ++k) object.addComponent<C>();
  }
  scene.createObject("last").addComponent<PhaseMark>(phases, false);
  // The first frame runs the pending onStarts and fills the tick lists; it is not measured.
  app.step(kFrameSeconds);
  phases = {};

  const std::uint64_t physicsBefore = app.time().physicsStepCount();
  const std::uint64_t allocationsBefore = bench::allocations();
  double totalNs = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    for (int f = 0; f < kFramesPerIteration; ++f) app.step(kFrameSeconds);
    const double ns = nsSince(start);
    state.SetIterationTime(ns * 1e-9);
    totalNs += ns;
  }
  const double frames = static_cast<double>(state.iterations()) * kFramesPerIteration;
  const std::uint64_t physicsSteps = app.time().physicsStepCount() - physicsBefore;
  if (physicsSteps != static_cast<std::uint64_t>(frames)) {
    state.SkipWithError("the frames did not run exactly one physics step each");
    return;
  }
  const double hookCalls = frames * kTickObjects * kComponentsPerObject * 3;
  const double frameUs = totalNs / frames * 1e-3;
  const double physicsUs = phases.physicsNs / frames * 1e-3;
  const double frameTickUs = phases.frameNs / frames * 1e-3;
  const double lateUs = phases.lateNs / frames * 1e-3;
  const double restUs = frameUs - physicsUs - frameTickUs - lateUs;
  const double allocsPerFrame =
      static_cast<double>(bench::allocations() - allocationsBefore) / frames;
  state.counters["us_per_frame"] = frameUs;
  state.counters["us_physics_ticks"] = physicsUs;
  state.counters["us_frame_ticks"] = frameTickUs;
  state.counters["us_late_ticks"] = lateUs;
  state.counters["us_rest_of_frame"] = restUs;
  state.counters["allocs_per_frame"] = allocsPerFrame;
  std::vector<Figure> figures = {
      {"us per frame", frameUs, -1, "us"},
      {"  onPhysicsTick phase", physicsUs, -1, "us"},
      {"  onFrameTick phase", frameTickUs, -1, "us"},
      {"  onLateTick phase", lateUs, -1, "us"},
      {"  rest of the frame (clock, lists, sweep)", restUs, -1, "us"},
      {"heap allocations per frame", allocsPerFrame, -1, ""},
  };
  if constexpr (!std::is_same_v<C, Idle>) {
    const double nsPerHook = totalNs / hookCalls;
    state.counters["ns_per_hook"] = nsPerHook;
    figures.insert(figures.begin(),
                   {"ns per hook call (whole frame / hook calls)", nsPerHook, 20, "ns"});
    const double inPhasesNs = (phases.physicsNs + phases.frameNs + phases.lateNs) / hookCalls;
    state.counters["ns_per_hook_in_loops"] = inPhasesNs;
    figures.insert(figures.begin() + 1,
                   {"ns per hook call (tick loops only)", inPhasesNs, -1, "ns"});
  }
  report(workload, std::move(figures));
}

void BM_Tick_Busy(benchmark::State& state) {
  tickBenchmark<Busy>(state, "Tick/Busy: 1,000 objects x 3 components x 3 hooks, 1,000 frames");
}
void BM_Tick_Idle(benchmark::State& state) {
  tickBenchmark<Idle>(state, "Tick/Idle: 1,000 objects x 3 hookless components, 1,000 frames");
}
BENCHMARK(BM_Tick_Busy)->Name("Tick/Busy")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tick_Idle)->Name("Tick/Idle")->UseManualTime()->Unit(benchmark::kMillisecond);

// --- 2. Loading a scene ----------------------------------------------------------------------

constexpr int kRoots = 100;
constexpr int kChildrenPerRoot = 9;
constexpr const char* kSceneName = "bench_1000";

/// 100 roots with 9 children each; every object has a transform and a BenchProbe (whose partner
/// is its parent's probe, or the next root's), every other one a BenchSpin too.
nlohmann::json makeSceneDocument() {
  using nlohmann::json;
  json objects = json::array();
  int id = 1;
  for (int r = 0; r < kRoots; ++r) {
    const int rootId = id;
    for (int c = 0; c <= kChildrenPerRoot; ++c, ++id) {
      const bool isRoot = c == 0;
      const int partner = isRoot ? (r + 1) % kRoots * (kChildrenPerRoot + 1) + 1 : rootId;
      json components = json::array();
      components.push_back({{"type", "BenchProbe"},
                            {"speed", 0.5 + id * 0.25},
                            {"count", id},
                            {"offset", {id * 0.1, -id * 0.2, 0.0}},
                            {"partner", {{"object", partner}, {"component", "BenchProbe"}}}});
      if (id % 2 == 0)
        components.push_back(
            {{"type", "BenchSpin"}, {"degreesPerSecond", 90.0}, {"axis", {0, 1, 0}}});
      json entry = {{"id", id},
                    {"name", (isRoot ? "Root " : "Child ") + std::to_string(id)},
                    {"tag", isRoot ? "Root" : "Untagged"},
                    {"layer", 0},
                    {"transform",
                     {{"position", {r * 2.0, c * 0.5, 0.0}},
                      {"rotation", {0.0, 0.0, c * 10.0}},
                      {"scale", 1.0}}},
                    {"components", components}};
      if (!isRoot) entry["parent"] = rootId;
      objects.push_back(entry);
    }
  }
  return {{"objects", objects}};
}

/// A content folder in the temp directory with build.json and the scene, removed at exit.
class BenchContent {
 public:
  BenchContent() {
    dir_.write("build.json", nlohmann::json{{"scenes", {kSceneName}}}.dump(2));
    text_ = makeSceneDocument().dump(2);
    dir_.write("scenes/" + std::string(kSceneName) + ".scene.json", text_);
  }
  std::string dir() const { return dir_.string(); }
  const std::string& text() const { return text_; }

 private:
  testsupport::TempDir dir_{"core-bench"};
  std::string text_;
};

BenchContent& content() {
  static BenchContent instance;
  return instance;
}

engine::ApplicationConfig benchConfig() {
  engine::ApplicationConfig config;
  config.contentDir = content().dir();
  return config;
}

bool checkLoaded(benchmark::State& state, engine::Application& app, std::size_t errorsBefore) {
  engine::Scene* scene = app.scenes().activeScene();
  if (engine::Log::errorCount() != errorsBefore) {
    state.SkipWithError("the scene loaded with errors");
    return false;
  }
  if (!scene || scene->objectCount() != static_cast<std::size_t>(kRoots * (kChildrenPerRoot + 1))) {
    state.SkipWithError("the scene did not load 1,000 objects");
    return false;
  }
  auto probes = scene->findObjectsOfType<bench::Probe>();
  if (probes.size() != 1000 || !probes.back()->partner) {
    state.SkipWithError("the probes or their references are missing");
    return false;
  }
  return true;
}

/// The whole of SceneManager::loadScene: read, parse, unload the previous copy, build.
void BM_SceneLoad(benchmark::State& state) {
  engine::Application app(benchConfig());
  const std::size_t errorsBefore = engine::Log::errorCount();
  if (!engine::installContent(app)) {
    state.SkipWithError("the bench content could not be installed");
    return;
  }
  app.scenes().loadScene(kSceneName);  // so that every measured load also unloads a copy
  if (!checkLoaded(state, app, errorsBefore)) return;
  const std::uint64_t allocationsBefore = bench::allocations();
  for (auto _ : state) app.scenes().loadScene(kSceneName, engine::LoadSceneMode::Single);
  if (!checkLoaded(state, app, errorsBefore)) return;
  const double allocsPerLoad = static_cast<double>(bench::allocations() - allocationsBefore) /
                               static_cast<double>(state.iterations());
  state.counters["allocs_per_load"] = allocsPerLoad;
  state.counters["file_kB"] = static_cast<double>(content().text().size()) / 1024.0;
  state.SetItemsProcessed(state.iterations() * kRoots * (kChildrenPerRoot + 1));
}
BENCHMARK(BM_SceneLoad)->Name("SceneLoad/loadScene")->Unit(benchmark::kMillisecond);

/// The same load, phase by phase, through the steps loadScene takes.
void BM_SceneLoadPhases(benchmark::State& state) {
  engine::Application app(benchConfig());
  const std::size_t errorsBefore = engine::Log::errorCount();
  if (!engine::installContent(app)) {
    state.SkipWithError("the bench content could not be installed");
    return;
  }
  auto& source = app.subsystem<engine::ContentScenes>();
  app.scenes().loadScene(kSceneName);
  double readNs = 0, unloadNs = 0, buildNs = 0, freeNs = 0;
  for (auto _ : state) {
    auto t = Clock::now();
    auto prepared = source.prepare(kSceneName);  // file read + JSON parse
    readNs += nsSince(t);
    t = Clock::now();
    app.scenes().unloadAll();  // tear the previous copy down
    unloadNs += nsSince(t);
    t = Clock::now();
    engine::Scene& scene = app.scenes().createScene(kSceneName);
    prepared->populate(scene);  // objects, components, fields, references, onCreate/onEnable
    buildNs += nsSince(t);
    benchmark::DoNotOptimize(scene);
    t = Clock::now();
    prepared.reset();  // loadScene drops the parsed document once the objects exist
    freeNs += nsSince(t);
  }
  if (!checkLoaded(state, app, errorsBefore)) return;
  const double n = static_cast<double>(state.iterations());
  state.counters["ms_read_parse"] = readNs / n * 1e-6;
  state.counters["ms_unload"] = unloadNs / n * 1e-6;
  state.counters["ms_build"] = buildNs / n * 1e-6;
  state.counters["ms_free_json"] = freeNs / n * 1e-6;
  report("SceneLoad/phases: 1,000 objects (100 roots x 9 children), 1,500 components",
         {{"read file + parse JSON", readNs / n * 1e-6, -1, "ms"},
          {"unload the previous copy", unloadNs / n * 1e-6, -1, "ms"},
          {"build objects, fields, refs, hooks", buildNs / n * 1e-6, -1, "ms"},
          {"free the parsed JSON document", freeNs / n * 1e-6, -1, "ms"},
          {"sum of the phases", (readNs + unloadNs + buildNs + freeNs) / n * 1e-6, 20, "ms"}});
}
BENCHMARK(BM_SceneLoadPhases)->Name("SceneLoad/phases")->Unit(benchmark::kMillisecond);

/// JSON parse alone, from memory (no file read): the floor under the read phase.
void BM_SceneParseOnly(benchmark::State& state) {
  const std::string& text = content().text();
  for (auto _ : state) {
    nlohmann::json document = nlohmann::json::parse(text);
    benchmark::DoNotOptimize(document);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_SceneParseOnly)->Name("SceneLoad/parse_json_only")->Unit(benchmark::kMillisecond);

// --- 3. Raising an event ---------------------------------------------------------------------

void BM_EventRaise(benchmark::State& state) {
  const int listeners = static_cast<int>(state.range(0));
  engine::Event<int> event;
  std::int64_t sink = 0;
  for (int i = 0; i < listeners; ++i) event.add([&sink](int v) { sink += v; });
  int value = 0;
  const std::uint64_t allocationsBefore = bench::allocations();
  for (auto _ : state) {
    event.invoke(++value);
    benchmark::DoNotOptimize(sink);
  }
  const double raises = static_cast<double>(state.iterations());
  const double allocsPerRaise =
      static_cast<double>(bench::allocations() - allocationsBefore) / raises;
  state.counters["allocs_per_raise"] = allocsPerRaise;
  state.counters["listeners"] = listeners;
}
BENCHMARK(BM_EventRaise)->Name("EventRaise")->Arg(0)->Arg(1)->Arg(10);

/// Puts figures that only exist once a run is over (its time per iteration) into the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      // With --benchmark_repetitions the median replaces the figures of the single runs.
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
      const std::string name = run.run_name.str();
      const double time = run.GetAdjustedRealTime();  // in the benchmark's unit
      if (name == "EventRaise/10") {
        summary("EventRaise: engine::Event<int> with 10 listeners") = {
            {"ns per raise", time, -1, "ns"},
            {"ns per listener call", time / 10, -1, "ns"},
            {"heap allocations per raise", counter(run, "allocs_per_raise"), 0, ""}};
      } else if (name == "SceneLoad/loadScene") {
        summary("SceneLoad/loadScene: 1,000 objects, Single mode") = {
            {"ms per loadScene (Single mode)", time, 20, "ms"},
            {"heap allocations per load", counter(run, "allocs_per_load"), -1, ""}};
      } else if (name == "SceneLoad/parse_json_only") {
        summary("SceneLoad/parse_json_only: the scene text, from memory") = {
            {"ms per parse", time, -1, "ms"}};
      }
    }
  }

 private:
  static double counter(const Run& run, const char* key) {
    auto it = run.counters.find(key);
    return it == run.counters.end() ? -1 : it->second.value;
  }
};

}  // namespace

int main(int argc, char** argv) {
  project::registerGameTypes();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  printSummary();
  benchmark::Shutdown();
  return 0;
}
