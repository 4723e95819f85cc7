// Subsystems: each runs at its fixed place in the frame, whatever order they were made in.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/hook_recorder.hpp"
#include "engine/core/application.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/subsystem.hpp"
#include "engine/physics2d/physics2d.hpp"
#include "engine/physics2d/rigid_body2d.hpp"
#include "engine/tween/shortcuts.hpp"
#include "engine/tween/tween_manager.hpp"

namespace {

using engine::Application;
using engine::Subsystem;
using engine::SubsystemOrder;
using test::HookLog;
using Lines = std::vector<std::string>;

// The fakes write into this log; the constructor a subsystem gets takes only the application.
HookLog* g_log = nullptr;

/// Logs "<name>.<hook>" for every hook; `onHook` runs extra work inside one.
template <SubsystemOrder O, int N = 0>
class Fake final : public Subsystem {
 public:
  static constexpr SubsystemOrder kOrder = O;
  static inline std::string name;
  static inline std::function<void(Application&, const char* hook)> onHook;

  explicit Fake(Application& app) : Subsystem(app) { log("made"); }
  ~Fake() override { log("gone"); }

  void onInput() override { log("input"); }
  void onPhysicsStep(float) override { log("physics"); }
  void onPointerEvents() override { log("pointer"); }
  void onTweens(float, float) override { log("tweens"); }
  void onRender() override { log("render"); }
  void onSceneUnloading(engine::Scene&) override { log("unloading"); }
  void onLayerChanged(engine::SceneObject&, int) override { log("layer"); }

 private:
  void log(const char* hook) {
    g_log->add(name + "." + hook);
    if (onHook) onHook(app(), hook);
  }
};

using FakeInput = Fake<SubsystemOrder::Input>;
using FakeTweens = Fake<SubsystemOrder::Tweens>;
using FakePhysics2D = Fake<SubsystemOrder::Physics2D>;
using FakePhysics3D = Fake<SubsystemOrder::Physics3D>;
using FakeWidgets = Fake<SubsystemOrder::Widgets>;
using FakeAnimation = Fake<SubsystemOrder::Animation>;
using FakeRender = Fake<SubsystemOrder::Render>;
using FakeGame = Fake<SubsystemOrder::Game>;
using FakeGame2 = Fake<SubsystemOrder::Game, 2>;

class SubsystemOrderTest : public ::testing::Test {
 protected:
  HookLog log;  // outlives the application, whose teardown still logs

  SubsystemOrderTest() {
    g_log = &log;
    name<FakeInput>("input");
    name<FakeTweens>("tweens");
    name<FakePhysics2D>("physics2d");
    name<FakePhysics3D>("physics3d");
    name<FakeWidgets>("widgets");
    name<FakeAnimation>("animation");
    name<FakeRender>("render");
    name<FakeGame>("game");
    name<FakeGame2>("game2");
  }
  ~SubsystemOrderTest() override { g_log = nullptr; }

  template <class T>
  void name(std::string n) {
    T::name = n;
    T::onHook = nullptr;
    makers[n] = [](Application& app) { app.subsystem<T>(); };
  }
  void make(Application& app, const Lines& names) {
    for (const auto& n : names) makers.at(n)(app);
  }
  /// The lines of one hook, in the order they came.
  Lines linesOf(const std::string& hook) const {
    Lines out;
    for (const auto& line : log.lines)
      if (line.ends_with("." + hook)) out.push_back(line.substr(0, line.size() - hook.size() - 1));
    return out;
  }

  std::map<std::string, std::function<void(Application&)>> makers;
};

class AnyMakingOrder : public SubsystemOrderTest, public ::testing::WithParamInterface<Lines> {};

TEST_P(AnyMakingOrder, EveryHookRunsInTheFixedOrder) {
  Application app;
  make(app, GetParam());
  engine::Scene& scene = app.scenes().createScene("test");
  engine::SceneObject& object = scene.createObject("a");
  log.take();
  app.step(0.02);  // one physics step
  object.setLayer(3);
  app.scenes().unloadAll();

  const Lines all{"input",   "tweens",    "physics2d", "physics3d",
                  "widgets", "animation", "render",    "game"};
  // The frame's steps in their order, and within each the subsystems in theirs.
  Lines expected;
  for (const char* hook : {"input", "physics", "pointer", "tweens", "render", "layer", "unloading"})
    for (const auto& n : all) expected.push_back(n + "." + hook);
  EXPECT_EQ(log.lines, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Subsystems, AnyMakingOrder,
    ::testing::Values(Lines{"input", "tweens", "physics2d", "physics3d", "widgets", "animation",
                            "render", "game"},
                      Lines{"game", "render", "animation", "widgets", "physics3d", "physics2d",
                            "tweens", "input"},
                      // What a first scene without physics and a later level would make.
                      Lines{"widgets", "render", "tweens", "animation", "input", "game",
                            "physics2d", "physics3d"},
                      Lines{"physics2d", "game", "input", "physics3d", "render", "tweens",
                            "animation", "widgets"}));

TEST_F(SubsystemOrderTest, TwoOfOnePlaceRunInTheOrderTheyWereMade) {
  for (const Lines& made : {Lines{"game", "game2"}, Lines{"game2", "game"}}) {
    Application app;
    make(app, made);
    make(app, {"input"});
    log.take();
    app.step(0.02);
    EXPECT_EQ(linesOf("render"), (Lines{"input", made[0], made[1]}));
  }
}

TEST_F(SubsystemOrderTest, OneMadeDuringAStepJoinsItOnlyIfItsPlaceIsStillToCome) {
  Application app;
  make(app, {"tweens", "render"});
  // Made by the input pass of the tweens fake: its place is further on, so it runs in this very
  // pass. Made by the render pass: its place is behind, so it waits, and nobody runs twice.
  FakeTweens::onHook = [](Application& a, const char* hook) {
    if (std::string(hook) == "input") a.subsystem<FakeAnimation>();
  };
  FakeRender::onHook = [](Application& a, const char* hook) {
    if (std::string(hook) == "render") a.subsystem<FakeInput>();
  };
  log.take();
  app.step(0.02);
  EXPECT_EQ(linesOf("input"), (Lines{"tweens", "animation", "render"}));
  EXPECT_EQ(linesOf("render"), (Lines{"tweens", "animation", "render"}));
  log.take();
  app.step(0.02);
  EXPECT_EQ(linesOf("render"), (Lines{"input", "tweens", "animation", "render"}));
}

TEST_F(SubsystemOrderTest, TheNewestGoesFirstAndTheOthersAreStillThereMeanwhile) {
  Lines found;
  {
    Application app;
    make(app, {"render", "input", "game"});
    FakeInput::onHook = [&found](Application& a, const char* hook) {
      if (std::string(hook) != "gone") return;
      found.push_back(a.findSubsystem<FakeRender>() ? "render" : "no render");
      found.push_back(a.findSubsystem<FakeGame>() ? "game" : "no game");
    };
    log.take();
  }
  EXPECT_EQ(log.take(), (Lines{"game.gone", "input.gone", "render.gone"}));
  EXPECT_EQ(found, (Lines{"render", "no game"}));
}

// --- Tweens on the physics clock and the Box2D step ------------------------------------------

struct FirstScene {
  const char* what;
  bool physics;  // else a tween
};

void PrintTo(const FirstScene& c, std::ostream* os) {
  *os << c.what;
}

class PhysicsClockTweens : public ::testing::TestWithParam<FirstScene> {};

TEST_P(PhysicsClockTweens, MoveABodyInTheStepTheyWereAdvancedFor) {
  namespace tw = engine::tween;
  using engine::physics2d::BodyType2D;
  using engine::physics2d::RigidBody2D;
  Application app;
  // The first scene makes only one of the two subsystems.
  engine::Scene& first = app.scenes().createScene("first");
  float fade = 0;
  if (GetParam().physics)
    first.createObject("ground").addComponent<RigidBody2D>().setBodyType(BodyType2D::Static);
  else
    tw::TweenManager::of(app).to([&] { return fade; }, [&](float v) { fade = v; }, 1, 1);
  app.step(0.02);
  ASSERT_EQ(app.findSubsystem<engine::physics2d::Physics2D>() != nullptr, GetParam().physics);
  ASSERT_EQ(app.findSubsystem<tw::TweenManager>() != nullptr, !GetParam().physics);

  // A level with a moving platform.
  engine::Scene& level = app.scenes().createScene("level");
  auto& body = level.createObject("platform").addComponent<RigidBody2D>();
  body.setBodyType(BodyType2D::Kinematic);
  tw::bodyPosition(body, {1, 0}, 1).setEase(tw::Ease::Linear);
  // One frame of one physics step: the tween moves the body to 0.02, and that same step takes
  // it there.
  app.step(0.02);
  EXPECT_NEAR(body.position().x, 0.02f, 1e-5f);
  app.step(0.02);
  EXPECT_NEAR(body.position().x, 0.04f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Subsystems, PhysicsClockTweens,
                         ::testing::Values(FirstScene{"a first scene without physics", false},
                                           FirstScene{"a first scene without tweens", true}));

}  // namespace
