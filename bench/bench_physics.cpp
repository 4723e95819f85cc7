// The 2D physics world, raw Box2D against engine::physics2d with components.
//
// Workload: a 20 x 32 room of four edge walls and N circles of radius 0.35, mass 1, linear
// damping 2, no gravity. Every step each circle is pushed towards the centre with a small jitter
// and its speed is capped at 30; step 0.02 s, 3,000 steps. The engine run goes through whole
// frames (Application::step): physics ticks on the components, the Box2D step, the transform
// sync and the contact messages, which a component counts.
//
//   BM_PhysicsPair/N    both worlds at once, run in turns of 100 steps: their CPU times and
//                       engine/raw, the wrapper's cost (the default selection)
//   BM_PhysicsRaw/N     the workload on a bare b2World alone (a contact listener counts begins)
//   BM_PhysicsEngine/N  the same through RigidBody2D, CircleCollider2D and a pushing component
//
// Both runs feed Box2D the same bodies in the same order and the same pushes, so they simulate
// the very same world: their beginContacts counters agree, and the difference in time is what
// the wrapper costs.
//
// Timed one family after the other, the drift of a shared machine reads as the wrapper's cost (a
// tenth where there is a twentieth); even whole runs interleaved at random, or back to back,
// scatter the ratio by a tenth while other builds come and go. Slices a fraction of a second long
// see the same machine, so each pair runs its two worlds in turns and takes the ratio over all
// its slices; the summary gives the median of the repetitions. At 1,000 bodies both worlds
// outgrow the core's cache and the ratio also follows how busy the machine's memory is.
//
// Defaults, which the command line overrides: the pairs only, 8 repetitions interleaved at
// random, aggregates only. BM_PhysicsRaw and BM_PhysicsEngine are there to profile one side
// (--benchmark_filter=BM_PhysicsEngine/200 --benchmark_repetitions=1 under callgrind).

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <time.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics2d/circle_collider2d.hpp"
#include "engine/physics2d/contact2d.hpp"
#include "engine/physics2d/edge_collider2d.hpp"
#include "engine/physics2d/physics2d.hpp"
#include "engine/physics2d/rigid_body2d.hpp"
#include "game/game_types.hpp"

namespace {

constexpr float kHalfWidth = 10, kHalfHeight = 16;
constexpr float kRadius = 0.35f;
constexpr float kDrag = 2;
constexpr float kPush = 0.5f;    // impulse towards the centre per step (unit mass: a speed)
constexpr float kJitter = 0.1f;  // largest jitter of the push per axis
constexpr float kMaxSpeed = 30;
constexpr float kStep = 0.02f;
constexpr int kSteps = 3000;
constexpr int kPairSlice = 100;  // steps of one run before the pair switches to the other
static_assert(kSteps % kPairSlice == 0);

/// The same numbers in both runs, drawn in body order.
class Jitter {
 public:
  float next() {
    state_ = state_ * 1664525u + 1013904223u;
    return (static_cast<float>(state_ >> 8) / 16777216.f * 2 - 1) * kJitter;
  }

 private:
  std::uint32_t state_ = 12345;
};

/// Start positions on a grid that fills the room without overlaps.
std::vector<b2Vec2> startPositions(int n) {
  const int cols = static_cast<int>(std::ceil(std::sqrt(n * kHalfWidth / kHalfHeight)));
  const int rows = (n + cols - 1) / cols;
  const float dx = (2 * kHalfWidth - 1) / static_cast<float>(cols);
  const float dy = (2 * kHalfHeight - 1) / static_cast<float>(rows);
  std::vector<b2Vec2> out;
  for (int i = 0; i < n; ++i)
    out.push_back({-kHalfWidth + 0.5f + dx * (static_cast<float>(i % cols) + 0.5f),
                   -kHalfHeight + 0.5f + dy * (static_cast<float>(i / cols) + 0.5f)});
  return out;
}

const b2Vec2 kCorners[5] = {{-kHalfWidth, -kHalfHeight},
                            {kHalfWidth, -kHalfHeight},
                            {kHalfWidth, kHalfHeight},
                            {-kHalfWidth, kHalfHeight},
                            {-kHalfWidth, -kHalfHeight}};

b2Vec2 push(b2Vec2 position, Jitter& jitter) {
  b2Vec2 toCentre = -position;
  const float len = toCentre.Normalize();
  if (len < 1e-5f) toCentre.SetZero();
  const float jx = jitter.next(), jy = jitter.next();
  return {toCentre.x * kPush + jx, toCentre.y * kPush + jy};
}

/// CPU seconds of this thread: a pair's runs are timed alike, and time spent switched out (the
/// machine is shared) is not counted.
double threadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// --- Raw Box2D -------------------------------------------------------------------------------

class CountingListener final : public b2ContactListener {
 public:
  void BeginContact(b2Contact*) override { ++begins; }
  long begins = 0;
};

/// The world set up; run() is the part that is timed.
class RawRun {
 public:
  explicit RawRun(int n) : world_({0, 0}) {
    world_.SetContactListener(&listener_);
    b2BodyDef wallDef;
    b2Body* walls = world_.CreateBody(&wallDef);
    for (int i = 0; i < 4; ++i) {
      b2EdgeShape edge;
      edge.SetTwoSided(kCorners[i], kCorners[i + 1]);
      b2FixtureDef wall;
      wall.shape = &edge;
      wall.friction = 0.4f;  // the engine's default
      walls->CreateFixture(&wall);
    }
    for (const b2Vec2& p : startPositions(n)) {
      b2BodyDef def;
      def.type = b2_dynamicBody;
      def.position = p;
      def.linearDamping = kDrag;
      def.allowSleep = false;
      b2Body* body = world_.CreateBody(&def);
      b2CircleShape circle;
      circle.m_radius = kRadius;
      b2FixtureDef fixture;
      fixture.shape = &circle;
      fixture.density = 1;
      fixture.friction = 0.4f;
      body->CreateFixture(&fixture);
      b2MassData mass;
      body->GetMassData(&mass);
      mass.I *= 1 / mass.mass;
      mass.mass = 1;
      body->SetMassData(&mass);
      bodies_.push_back(body);
    }
  }

  void run(int steps = kSteps) {
    for (int s = 0; s < steps; ++s) {
      for (b2Body* body : bodies_)
        body->ApplyLinearImpulseToCenter(push(body->GetPosition(), jitter_), true);
      world_.Step(kStep, 8, 3);
      for (b2Body* body : bodies_) {
        b2Vec2 v = body->GetLinearVelocity();
        const float speed = v.Length();
        if (speed > kMaxSpeed) body->SetLinearVelocity((kMaxSpeed / speed) * v);
      }
    }
    benchmark::DoNotOptimize(bodies_.front()->GetPosition());
  }

  long begins() const { return listener_.begins; }

 private:
  b2World world_;
  CountingListener listener_;
  std::vector<b2Body*> bodies_;
  Jitter jitter_;
};

// --- engine::physics2d -----------------------------------------------------------------------

class Pusher final : public engine::Component {
 public:
  Pusher(Jitter& jitter, long& begins) : jitter_(jitter), begins_(begins) {}
  void onStart() override { body_ = getComponent<engine::physics2d::RigidBody2D>(); }
  void onPhysicsTick() override {
    // The cap of the step before, then this step's push: the same order as the raw loop.
    const engine::Vec2 v = body_->velocity();
    const float speed = v.length();
    if (speed > kMaxSpeed) body_->setVelocity(v * (kMaxSpeed / speed));
    const engine::Vec2 p = body_->position();
    const b2Vec2 impulse = push({p.x, p.y}, jitter_);
    body_->addImpulse({impulse.x, impulse.y});
  }
  void onContactBegin(const engine::physics2d::Contact2D& contact) override {
    // Once per pair, as Box2D's listener counts them: walls have no pusher of their own.
    const auto* other = contact.otherObject();
    if (!other->getComponent<Pusher>() || sceneObject().instanceId() < other->instanceId())
      ++begins_;
  }

 private:
  Jitter& jitter_;
  long& begins_;
  engine::physics2d::RigidBody2D* body_ = nullptr;
};

/// The scene set up and started; run() is the part that is timed.
class EngineRun {
 public:
  explicit EngineRun(int n) {
    using namespace engine::physics2d;
    engine::Log::setEcho(false);
    engine::Scene& scene = app_.scenes().createScene("bench");
    for (int i = 0; i < 4; ++i) {
      // Shaped before it is switched on, so that Box2D sees the same walls as in the raw run.
      engine::SceneObject& o = scene.createObject("Wall");
      o.setActive(false);
      o.addComponent<EdgeCollider2D>().setPoints(
          {{kCorners[i].x, kCorners[i].y}, {kCorners[i + 1].x, kCorners[i + 1].y}});
      o.setActive(true);
    }
    for (const b2Vec2& p : startPositions(n)) {
      engine::SceneObject& o = scene.createObject("Circle");
      o.setActive(false);  // set up whole first, as a scene file would be
      o.transform().setPosition({p.x, p.y, 0});
      auto& body = o.addComponent<RigidBody2D>();
      body.setLinearDrag(kDrag);
      body.setAngularDrag(0);  // Box2D's default, as in the raw run
      o.addComponent<CircleCollider2D>().setRadius(kRadius);
      o.addComponent<Pusher>(jitter_, begins_);
      o.setActive(true);
    }
    app_.step(0);  // the pushers start; no physics yet
  }

  void run(int steps = kSteps) {
    const double frame = app_.time().fixedDeltaTime();
    for (int s = 0; s < steps; ++s) app_.step(frame);
  }

  /// Whether every frame ran exactly one physics step.
  bool oneStepPerFrame() {
    return app_.time().physicsStepCount() == static_cast<std::uint64_t>(kSteps);
  }
  long begins() const { return begins_; }

 private:
  engine::Application app_;
  Jitter jitter_;
  long begins_ = 0;
};

// --- Benchmarks ------------------------------------------------------------------------------

void setCounters(benchmark::State& state, int n, long begins) {
  state.counters["bodies"] = n;
  state.counters["beginContacts"] = static_cast<double>(begins);
  state.counters["secondsPerStep"] = benchmark::Counter(
      kSteps, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_PhysicsRaw(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  long begins = 0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      RawRun world(n);
      state.ResumeTiming();
      world.run();
      state.PauseTiming();
      begins = world.begins();
    }
    state.ResumeTiming();
  }
  setCounters(state, n, begins);
}

void BM_PhysicsEngine(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  long begins = 0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      EngineRun world(n);
      state.ResumeTiming();
      world.run();
      state.PauseTiming();
      if (!world.oneStepPerFrame())
        state.SkipWithError("the frames did not run one physics step each");
      begins = world.begins();
    }
    state.ResumeTiming();
  }
  setCounters(state, n, begins);
}

void BM_PhysicsPair(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  double rawSeconds = 0, engineSeconds = 0;
  long rawBegins = 0, engineBegins = 0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      RawRun raw(n);
      EngineRun engine(n);
      state.ResumeTiming();
      // Slices of both in turn, which goes first alternating: the two see the machine as it
      // was within a fraction of a second.
      for (int slice = 0; slice < kSteps / kPairSlice; ++slice) {
        for (int side = 0; side < 2; ++side) {
          const double t = threadSeconds();
          if ((side == 0) == (slice % 2 == 0)) {
            raw.run(kPairSlice);
            rawSeconds += threadSeconds() - t;
          } else {
            engine.run(kPairSlice);
            engineSeconds += threadSeconds() - t;
          }
        }
      }
      state.PauseTiming();
      if (!engine.oneStepPerFrame())
        state.SkipWithError("the frames did not run one physics step each");
      rawBegins = raw.begins();
      engineBegins = engine.begins();
    }
    state.ResumeTiming();
  }
  if (rawBegins != engineBegins) state.SkipWithError("the two runs did not simulate one world");
  const double steps = static_cast<double>(state.iterations()) * kSteps;
  state.counters["bodies"] = n;
  state.counters["beginContacts"] = static_cast<double>(engineBegins);
  state.counters["raw_ms_per_step"] = rawSeconds / steps * 1e3;
  state.counters["engine_ms_per_step"] = engineSeconds / steps * 1e3;
  state.counters["engine_over_raw"] = rawSeconds > 0 ? engineSeconds / rawSeconds : 0;
}

BENCHMARK(BM_PhysicsPair)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PhysicsRaw)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PhysicsEngine)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);

// --- Summary ---------------------------------------------------------------------------------

constexpr double kTargetRatio = 1.05;  // the wrapper may cost a twentieth of the Box2D step
const char* const kDefaultFlags[] = {
    "--benchmark_filter=BM_PhysicsPair", "--benchmark_enable_random_interleaving=true",
    "--benchmark_repetitions=8", "--benchmark_display_aggregates_only=true"};

/// Shows what the usual reporter shows, and keeps the pairs' medians (a single run's figures
/// when there are no repetitions) for the summary.
class PairReporter final : public benchmark::BenchmarkReporter {
 public:
  explicit PairReporter(benchmark::BenchmarkReporter& shown) : shown_(shown) {}

  bool ReportContext(const Context& context) override { return shown_.ReportContext(context); }
  void ReportRuns(const std::vector<Run>& runs) override {
    shown_.ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred || run.run_name.function_name != "BM_PhysicsPair") continue;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
      if (!median && !single) continue;
      Row& row = rows_[static_cast<int>(counter(run, "bodies"))];
      row.raw = counter(run, "raw_ms_per_step");
      row.engine = counter(run, "engine_ms_per_step");
      row.ratio = counter(run, "engine_over_raw");
      row.repetitions = run.repetitions;
    }
  }
  void Finalize() override { shown_.Finalize(); }

  void printSummary(std::FILE* out) const {
    if (rows_.empty()) return;
    std::fprintf(out, "\n==== bench_physics summary: CPU ms per step, medians of the pairs ====\n");
    std::fprintf(out, "  %6s %5s %10s %10s %12s\n", "bodies", "pairs", "raw", "engine",
                 "engine/raw");
    bool allMet = true;
    for (const auto& [n, row] : rows_) {
      const bool met = row.ratio <= kTargetRatio;
      allMet = allMet && met;
      std::fprintf(out, "  %6d %5lld %10.4f %10.4f %12.3f  target <= %.2f: %s\n", n,
                   static_cast<long long>(row.repetitions), row.raw, row.engine, row.ratio,
                   kTargetRatio, met ? "met" : "MISSED");
    }
    std::fprintf(out, "%s\n", allMet ? "all targets met" : "SOME TARGETS MISSED");
  }

 private:
  struct Row {
    double raw = 0, engine = 0, ratio = 0;
    std::int64_t repetitions = 1;
  };
  static double counter(const Run& run, const char* key) {
    auto it = run.counters.find(key);
    return it == run.counters.end() ? 0 : it->second.value;
  }
  benchmark::BenchmarkReporter& shown_;
  std::map<int, Row> rows_;
};

}  // namespace

int main(int argc, char** argv) {
  project::registerGameTypes();
  // The defaults go first: a flag given on the command line comes later and wins.
  std::vector<char*> args{argv[0]};
  for (const char* flag : kDefaultFlags) args.push_back(const_cast<char*>(flag));
  bool console = true;
  for (int i = 1; i < argc; ++i) {
    args.push_back(argv[i]);
    const std::string_view arg = argv[i];
    if (arg.starts_with("--benchmark_format=")) console = arg == "--benchmark_format=console";
  }
  int count = static_cast<int>(args.size());
  args.push_back(nullptr);
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  PairReporter reporter(*benchmark::CreateDefaultDisplayReporter());
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Text after JSON or CSV on stdout would spoil it for the reader.
  reporter.printSummary(console ? stdout : stderr);
  benchmark::Shutdown();
  return 0;
}
