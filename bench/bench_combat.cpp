// One frame of the combat arena, headless with the null renderer.
//
// Workload: content/scenes/arena.scene.json (the player template, three training dummies, the
// walls, HitStop, EffectManager, ScreenShake) driven by a scripted Tactical player: every 40
// frames a press, a 20-frame drag (slow motion and the aiming line), a hold of 10 frames and a
// release that dashes across the room (up through a dummy, or back down), then 10 frames of
// coasting. The scene is
// loaded again every 600 frames (outside the timing) so that the dummies are always there to be
// slashed. Each iteration is one Application::step of 1/60 s: input, player input, controller and
// visuals, physics, animators, tweens, effects and shake.
//
//   BM_ArenaFrame   time per frame; counter: physics steps per frame (fewer than 0.83 while the
//                   aiming slow motion holds game time back)
//
// Combat: a walled room of 20 x 30 m with the player standing in the middle and 200 grunts
// (content/prefabs/grunt.prefab.json, instanced by the scene as a level does) on a jittered grid
// under the room's enemy parent, with the level flow (GameManager, EnemyManager, Room) and the
// feel components, but no HUD (the one line the GameManager logs about it is counted in
// loadErrors; every load error is printed). Every other grunt is a chaser (notices the player from
// 12 m, gives up beyond 16 m); the rest only wander and idle. Chasers that touch the player bounce
// off, wander for 1 to 4 s and come back, so the room keeps churning. The scene is loaded again
// every 1200 frames (outside the timing). Each iteration is one Application::step of 1/60 s: AI
// decisions, controllers, visuals (facing, walk, the notice badges' world canvases), physics with
// contact messages, tweens (headless frames build no draw list).
//
//   BM_CombatFrame/200       time per frame; counters: physics steps per frame, grunts chasing
//                            (sampled once a second), load errors
//   BM_CombatFrameDrawn/200  the same frame plus its draw list (about 1200 meshes and the
//                            badges' canvases), as a window builds it before the GPU draws it
//   BM_CombatRawPhysics/200  the same bodies in a bare b2World: 200 circles (mass 1, drag 6,
//                            radius 0.4, no rotation), the player's circle, the same walls, 0.02 s
//                            steps accumulated from 1/60 s frames, 8 + 3 iterations, and an
//                            impulse per body and step in the grunts' manner (wander along a
//                            slowly turning direction, idle now and then, chase the player)

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/bench_main.hpp"
#include "engine/assets/content.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "engine/input/input.hpp"
#include "engine/physics2d/physics2d.hpp"
#include "engine/render/render_system.hpp"
#include "game/gameplay/enemy_ai.hpp"
#include "game/gameplay/player_input.hpp"
#include "support/level.hpp"
#include "support/paths.hpp"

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
    c.contentDir = testsupport::contentDir();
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

// --- Combat -----------------------------------------------------------------------------------

using testsupport::Json;

constexpr float kHalfWidth = 10, kHalfHeight = 15;
constexpr int kCombatFramesPerLoad = 1200;
constexpr float kChaseStartRange = 12, kChaseStopRange = 16;

/// Where grunt `i` of `count` starts: a jittered grid over the room that keeps clear of the
/// player in the middle, so that the room starts spread out and not as one pile.
std::vector<engine::Vec2> gruntPositions(int count) {
  std::vector<engine::Vec2> out;
  engine::Random jitter(7);
  const int columns = 10;
  const int rows = (count + columns) / columns + 1;
  const float dx = 2 * (kHalfWidth - 1) / static_cast<float>(columns - 1);
  const float dy = 2 * (kHalfHeight - 1) / static_cast<float>(rows - 1);
  for (int r = 0; r < rows && static_cast<int>(out.size()) < count; ++r) {
    for (int c = 0; c < columns && static_cast<int>(out.size()) < count; ++c) {
      const engine::Vec2 p(
          -kHalfWidth + 1 + dx * static_cast<float>(c) + jitter.range(-0.3f, 0.3f),
          -kHalfHeight + 1 + dy * static_cast<float>(r) + jitter.range(-0.3f, 0.3f));
      if (p.length() > 2) out.push_back(p);
    }
  }
  return out;
}

/// The walls as one closed chain.
std::vector<engine::Vec2> wallPoints() {
  return testsupport::boxLoop(kHalfWidth, kHalfHeight);
}

constexpr int kRoom = 10;

Json combatScene(int grunts) {
  Json game = testsupport::levelComponents({kRoom});
  for (Json& c : game)
    if (c["type"] == "EffectManager") c["incSpd"] = 8;
  game.push_back({{"type", "HapticFeedback"}});
  game.push_back({{"type", "FeedbackPlayer"},
                  {"feedbacks", {{{"object", 3}, {"component", "HapticFeedback"}}}}});
  game.push_back({{"type", "HapticsManager"},
                  {"_feedbacks", {{"object", 3}, {"component", "FeedbackPlayer"}}},
                  {"_playHapticEvent", "assets/feel/haptic_hits"},
                  {"_hapticsFeedback", {{"object", 3}, {"component", "HapticFeedback"}}}});
  Json objects = Json::array({
      testsupport::mainCamera(16),
      {{"id", 2},
       {"name", "Post Processing"},
       {"components", {{{"type", "PostProcessVolume"}, {"profile", "assets/arena/profile"}}}}},
      {{"id", 3}, {"name", "Game"}, {"components", game}},
  });
  testsupport::RoomSetup room;
  room.id = kRoom;
  room.startRoom = true;
  room.exitY = kHalfHeight + 0.8f;
  room.startY = 0;
  room.walls = wallPoints();
  for (const Json& o : testsupport::roomObjects(room)) objects.push_back(o);
  objects.push_back({{"id", kRoom + 5},
                     {"name", "Ground"},
                     {"parent", kRoom},
                     {"transform", {{"scale", {2 * kHalfWidth, 2 * kHalfHeight, 1}}}},
                     {"components",
                      {{{"type", "MeshRenderer"},
                        {"mesh", "assets/meshes/quad"},
                        {"material", "assets/arena/ground"}}}}});
  objects.push_back(
      {{"id", 20}, {"template", "prefabs/player"}, {"transform", {{"position", {0, 0, 0}}}}});
  const std::vector<engine::Vec2> at = gruntPositions(grunts);
  for (std::size_t i = 0; i < at.size(); ++i) {
    Json ai = i % 2 == 0
                  ? Json{{"chaseStartRange", kChaseStartRange}, {"chaseStopRange", kChaseStopRange}}
                  : Json{{"chaseStartRange", 0}};
    objects.push_back(testsupport::grunt(100 + static_cast<int>(i), testsupport::enemiesOf(kRoom),
                                         at[i], Json::object(), ai));
  }
  return objects;
}

struct Combat {
  engine::Application app;
  explicit Combat(int grunts) : app(Arena::config()) {
    engine::Log::setEcho(false);
    engine::installContent(app);
    std::vector<std::string> list = app.scenes().buildList();
    list.push_back("combat");
    app.scenes().setBuildList(std::move(list));
    testsupport::registerLevel(app, "combat", combatScene(grunts));
    app.subsystem<engine::render::RenderSystem>();
    project::PlayerInput::writeInputType("Tactical");
  }
  ~Combat() { engine::Log::setEcho(true); }
  /// The error lines of the load.
  std::vector<std::string> load() {
    engine::LogCapture log;
    app.scenes().loadScene("combat");
    app.step(kDt);
    return log.errors();
  }
  int chasing() {
    int n = 0;
    for (auto* ai : app.scenes().findObjectsOfType<project::EnemyAi>())
      n += ai->state == project::EnemyAi::State::Chase;
    return n;
  }
};

/// One combat frame; with `drawn`, the frame's draw list too, as a window would build it.
void combatFrames(benchmark::State& state, bool drawn) {
  Combat combat(static_cast<int>(state.range(0)));
  auto& renderer = combat.app.subsystem<engine::render::RenderSystem>();
  // The room is measured as authored; what the content reports is shown, not hidden.
  const std::vector<std::string> errors = combat.load();
  for (const std::string& e : errors) std::fprintf(stderr, "combat scene: %s\n", e.c_str());
  int frame = 0;
  std::uint64_t steps = 0;
  double chasing = 0;
  int samples = 0;
  for (auto _ : state) {
    const auto before = combat.app.time().physicsStepCount();
    combat.app.step(kDt);
    if (drawn) benchmark::DoNotOptimize(renderer.buildDrawList().meshes.data());
    steps += combat.app.time().physicsStepCount() - before;
    if (++frame % 60 == 0 || frame == kCombatFramesPerLoad) {
      state.PauseTiming();
      chasing += combat.chasing();
      ++samples;
      if (frame == kCombatFramesPerLoad) {
        combat.load();
        frame = 0;
      }
      state.ResumeTiming();
    }
  }
  const auto frames = static_cast<double>(state.iterations());
  state.counters["physicsSteps/frame"] = benchmark::Counter(static_cast<double>(steps) / frames);
  state.counters["chasing"] = benchmark::Counter(samples > 0 ? chasing / samples : 0);
  state.counters["loadErrors"] = benchmark::Counter(static_cast<double>(errors.size()));
}
void BM_CombatFrame(benchmark::State& state) {
  combatFrames(state, false);
}
BENCHMARK(BM_CombatFrame)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_CombatFrameDrawn(benchmark::State& state) {
  combatFrames(state, true);
}
BENCHMARK(BM_CombatFrameDrawn)->Arg(200)->Unit(benchmark::kMicrosecond);

/// The grunts' bodies in a bare Box2D world, pushed each step the way their AI pushes them.
class RawCombat {
 public:
  explicit RawCombat(int count) : world_(b2Vec2(0, 0)) {
    const std::vector<engine::Vec2> points = wallPoints();
    std::vector<b2Vec2> chain;
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
      chain.emplace_back(points[i].x, points[i].y);
    b2BodyDef wallDef;
    b2Body* walls = world_.CreateBody(&wallDef);
    b2ChainShape loop;
    loop.CreateLoop(chain.data(), static_cast<int32>(chain.size()));
    b2FixtureDef wallFixture;
    wallFixture.shape = &loop;
    wallFixture.friction = 0.4f;
    walls->CreateFixture(&wallFixture);

    player_ = makeCircle({0, 0}, 3, 0.2f);
    for (engine::Vec2 p : gruntPositions(count)) {
      Grunt g;
      g.body = makeCircle(p, 6, 0);
      g.chaser = grunts_.size() % 2 == 0;
      g.ignore = random_.range(1.f, 4.f);
      g.look = random_.insideUnitCircle();
      grunts_.push_back(g);
    }
  }

  /// One frame of `dt`: as many fixed steps as the accumulated time allows.
  int frame(double dt) {
    accumulator_ += dt;
    int steps = 0;
    while (accumulator_ + 1e-7 >= kStep) {
      accumulator_ -= kStep;
      for (Grunt& g : grunts_) push(g);
      world_.Step(kStep, 8, 3);
      ++steps;
    }
    for (Grunt& g : grunts_) g.ignore -= static_cast<float>(dt);
    return steps;
  }

 private:
  static constexpr float kStep = 0.02f;
  enum class Mode { Idle, Wander, Chase };
  struct Grunt {
    b2Body* body = nullptr;
    bool chaser = false;
    Mode mode = Mode::Idle;
    float ignore = 0;
    engine::Vec2 look;
  };

  b2Body* makeCircle(engine::Vec2 at, float drag, float bounciness) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(at.x, at.y);
    def.linearDamping = drag;
    def.angularDamping = 0.05f;
    def.fixedRotation = true;
    b2Body* body = world_.CreateBody(&def);
    b2CircleShape circle;
    circle.m_radius = 0.4f;
    b2FixtureDef fixture;
    fixture.shape = &circle;
    fixture.density = 1;
    fixture.friction = 0;
    fixture.restitution = bounciness;
    body->CreateFixture(&fixture);
    b2MassData mass;
    body->GetMassData(&mass);
    mass.mass = 1;
    mass.I = 0;
    body->SetMassData(&mass);
    return body;
  }

  bool roll(float rate) { return random_.value() < kStep * rate; }

  void push(Grunt& g) {
    const b2Vec2 p = g.body->GetPosition();
    const b2Vec2 toPlayer = player_->GetPosition() - p;
    const float dist = toPlayer.Length();
    b2Vec2 impulse(0, 0);
    if (g.mode == Mode::Idle && roll(1)) {
      g.look = random_.insideUnitCircle();
      g.mode = Mode::Wander;
    }
    if (g.mode == Mode::Wander) {
      if (roll(2)) g.mode = Mode::Idle;
      const float a = (2 * random_.value() - 1) * b2_pi / 180;
      g.look = {g.look.x * std::cos(a) - g.look.y * std::sin(a),
                g.look.x * std::sin(a) + g.look.y * std::cos(a)};
      impulse.Set(g.look.x * 0.25f, g.look.y * 0.25f);
    }
    if (g.mode == Mode::Chase) {
      if (dist < 0.85f) {  // touching the player
        g.ignore = random_.range(1.f, 4.f);
        g.mode = random_.value() < 0.5f ? Mode::Wander : Mode::Idle;
      }
      impulse = (0.6f / std::max(dist, 1e-6f)) * toPlayer;
      if (dist >= kChaseStopRange && roll(1))
        g.mode = random_.value() < 0.5f ? Mode::Wander : Mode::Idle;
    } else if (g.chaser && g.ignore <= 0 && dist <= kChaseStartRange && roll(1)) {
      g.mode = Mode::Chase;
    }
    if (impulse.x != 0 || impulse.y != 0) g.body->ApplyLinearImpulseToCenter(impulse, true);
  }

  b2World world_;
  b2Body* player_ = nullptr;
  std::vector<Grunt> grunts_;
  engine::Random random_{11};
  double accumulator_ = 0;
};

void BM_CombatRawPhysics(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  auto world = std::make_unique<RawCombat>(count);
  int frame = 0;
  std::uint64_t steps = 0;
  for (auto _ : state) {
    steps += static_cast<std::uint64_t>(world->frame(kDt));
    if (++frame == kCombatFramesPerLoad) {
      state.PauseTiming();
      world = std::make_unique<RawCombat>(count);
      frame = 0;
      state.ResumeTiming();
    }
  }
  state.counters["physicsSteps/frame"] =
      benchmark::Counter(static_cast<double>(steps) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_CombatRawPhysics)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

SLASH_BENCHMARK_MAIN()
