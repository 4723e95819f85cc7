// Touch receivers and the countdown: what a tap, a hold and a running clock raise, and when.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/reflect.hpp"
#include "engine/assets/type_registry.hpp"
#include "engine/core/application.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/screen.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/input.hpp"
#include "engine/physics2d/circle_collider2d.hpp"
#include "engine/render/camera.hpp"
#include "game/bindings/event_object.hpp"
#include "game/ui/click_receiver.hpp"
#include "game/ui/countdown_timer.hpp"
#include "game/ui/hold_receiver.hpp"
#include "game/variables/float_variable.hpp"

namespace {

using common::variables::EventObject;
using common::variables::FloatVariable;
using engine::InputScript;
using engine::Vec2;
using Lines = std::vector<std::string>;

constexpr double kFrame = 1.0 / 60;

// Sets a field the way a content file does, by its JSON key.
template <class T>
void readField(T& object, const char* field, const engine::Json& json) {
  const engine::TypeDescriptor* type = engine::TypeRegistry::instance().of<T>();
  ASSERT_NE(type, nullptr);
  const engine::FieldInfo* info = type->findField(field);
  ASSERT_NE(info, nullptr) << field;
  engine::ReadContext ctx("test.json", nullptr);
  info->read(&object, json, ctx);
  EXPECT_EQ(ctx.errorCount(), 0u) << field;
}

class Receivers : public ::testing::Test {
 protected:
  void SetUp() override { engine::Screen::reset(); }
  void TearDown() override { engine::Screen::reset(); }

  Receivers() {
    engine::SceneObject& cam = scene.createObject("Camera");
    cam.setTag("MainCamera");
    cam.transform().setPosition({0, 0, -10});
    cam.addComponent<engine::Camera>().orthographic = true;
  }

  // A tappable object at `position` on the playfield.
  engine::SceneObject& target(const char* name, Vec2 position) {
    engine::SceneObject& o = scene.createObject(name);
    o.transform().setPosition({position.x, position.y, 0});
    o.addComponent<engine::physics2d::CircleCollider2D>().setRadius(1);
    return o;
  }
  // An event object that writes `name` into the log when raised.
  EventObject& event(const std::string& name) {
    events.emplace_back(std::make_unique<EventObject>());
    events.back()->Event.add([this, name] { log.push_back(name); });
    return *events.back();
  }
  void play(const InputScript& script) { app.subsystem<engine::Input>().play(script); }
  void run(double seconds, double dt = kFrame) {
    for (double t = 0; t < seconds - 1e-9; t += dt) app.step(dt);
  }

  engine::Application app;
  engine::Scene& scene = app.scenes().createScene("receivers");
  std::vector<std::unique_ptr<EventObject>> events;
  Lines log;
};

TEST_F(Receivers, ATapRaisesOnceThenPunchesAndTheObjectGoesAfterTheBump) {
  engine::SceneObject& coin = target("Coin", {0, 0});
  auto& click = coin.addComponent<project::ClickReceiver>();
  click._callback.addListener([this] { log.push_back("callback"); });
  click.EventsToTrigger() = {&event("first"), nullptr, &event("second")};
  engine::Ref<engine::SceneObject> alive(&coin);

  // Taps at 0.1 s, again 0.1 s later (inside the 0.3 s bump).
  play(InputScript().press(6, {0, 0}, true).release(7).press(12, {0, 0}, true).release(13));
  run(0.15);
  EXPECT_EQ(log, (Lines{"callback", "first", "second"}));
  EXPECT_TRUE(click.Triggered());
  EXPECT_NE(coin.transform().localScale().x, 1.0f) << "the punch is under way";

  run(0.1);
  EXPECT_EQ(log.size(), 3u) << "a second tap during the bump does nothing";
  ASSERT_TRUE(alive);

  run(0.1);
  ASSERT_TRUE(alive) << "the bump lasts 0.3 s";
  run(0.1);
  EXPECT_FALSE(alive) << "the object goes once the bump is over";
}

TEST_F(Receivers, ADirectTriggerRaisesWithoutBumpOrRemovalAndLaterTapsAreIgnored) {
  engine::SceneObject& button = target("Button", {0, 0});
  auto& click = button.addComponent<project::ClickReceiver>();
  click._callback.addListener([this] { log.push_back("callback"); });
  click.EventsToTrigger() = {&event("event")};
  click.Trigger();
  click.Trigger();  // direct calls are not held back
  EXPECT_EQ(log, (Lines{"callback", "event", "callback", "event"}));

  engine::Ref<engine::SceneObject> alive(&button);
  play(InputScript().press(1, {0, 0}, true).release(2));
  run(0.6);
  EXPECT_EQ(log.size(), 4u);
  ASSERT_TRUE(alive);
  EXPECT_EQ(button.transform().localScale().x, 1.0f);
}

TEST_F(Receivers, AHoldReportsItsStartEveryFrameTickAndItsEndWhereverThePointerGoesUp) {
  // Half a second of hold at two frame rates, released off the object.
  struct Case {
    double dt;
    int frames;
    bool objects;  // event objects set, or only the authored events
  };
  for (const Case c :
       {Case{1.0 / 60, 30, true}, Case{1.0 / 30, 15, true}, Case{kFrame, 30, false}}) {
    SCOPED_TRACE(c.frames);
    log.clear();
    engine::SceneObject& lever = target("Lever", {0, 0});
    auto& hold = lever.addComponent<project::HoldReceiver>();
    hold.startHold.addListener([this] { log.push_back("startHold"); });
    hold.endHold.addListener([this] { log.push_back("endHold"); });
    if (c.objects) {
      hold.SetOnItemHoldStart(&event("holdStart"));
      hold.SetOnItemHold(&event("hold"));
      hold.SetOnItemHoldEnd(&event("holdEnd"));
    }
    play(InputScript().press(0, {0, 0}, true).moveTo(c.frames / 2, {5, 5}, true).release(c.frames));
    run(c.frames * c.dt, c.dt);
    EXPECT_TRUE(hold.IsHeld());
    run(2 * c.dt, c.dt);
    EXPECT_FALSE(hold.IsHeld());

    Lines want{"startHold"};
    if (c.objects) want.push_back("holdStart");
    if (c.objects) want.insert(want.end(), c.frames, "hold");
    if (c.objects) want.push_back("holdEnd");
    want.push_back("endHold");
    EXPECT_EQ(log, want);
    app.destroyImmediate(lever);
  }
}

class Countdown : public Receivers {
 protected:
  // A timer over a variable whose start time is `start` (the variable holds something else
  // until the timer's first frame).
  project::CountdownTimer& timer(float start) {
    readField(timeLeft, "_defaultValue", start);
    readField(timeLeft, "_value", 99.0f);
    auto& t = scene.createObject("Timer").addComponent<project::CountdownTimer>();
    t.SetTimeLeft(&timeLeft);
    EventObject& elapsed = event("elapsed");
    elapsed.Event.add([this] { seenAtElapsed.push_back(timeLeft.Value()); });
    t.SetOnTimeElapsed(&elapsed);
    return t;
  }

  FloatVariable timeLeft;
  std::vector<float> seenAtElapsed;
};

TEST_F(Countdown, CountsScaledTimeFromTheStartTime) {
  const struct {
    float timeScale;
    float left;
  } cases[] = {{1, 2}, {0.5f, 2.5f}, {0, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.timeScale);
    project::CountdownTimer& t = timer(3);
    app.time().setTimeScale(c.timeScale);
    run(1);
    EXPECT_NEAR(timeLeft.Value(), c.left, 1e-3);
    EXPECT_TRUE(t.IsCounting());
    app.destroyImmediate(t.sceneObject());
    app.time().setTimeScale(1);
  }
  EXPECT_TRUE(log.empty());
}

TEST_F(Countdown, ExactlyZeroCountsOneMoreTickThenTimeUpRaisesBeforeTheVariableReadsZero) {
  // Steps of 1/64 s subtract exactly, so three of them leave exactly 0.
  constexpr double dt = 1.0 / 64;
  project::CountdownTimer& t = timer(3.0f / 64);
  for (int i = 0; i < 3; ++i) app.step(dt);
  EXPECT_EQ(timeLeft.Value(), 0.0f);
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(t.IsCounting());
  timeLeft.SetValue(0.25f / 64);  // a last positive value for the listeners to see
  app.step(dt);
  EXPECT_EQ(log, (Lines{"elapsed"}));
  EXPECT_EQ(seenAtElapsed, (std::vector<float>{0.25f / 64}));
  EXPECT_EQ(timeLeft.Value(), 0.0f);
  EXPECT_FALSE(t.IsCounting());
  run(0.5);
  EXPECT_EQ(log.size(), 1u) << "stopped until told to count again";
}

TEST_F(Countdown, ResumeAfterTimeUpRaisesAgainOnAPositiveStepAndPauseHoldsTheValue) {
  project::CountdownTimer& t = timer(0);
  app.step(kFrame);  // onStart, then 0 - dt < 0 on this very tick
  EXPECT_EQ(log, (Lines{"elapsed"}));
  EXPECT_EQ(seenAtElapsed, (std::vector<float>{0}));

  // Frozen: a resumed timer at 0 waits for a step that moves game time.
  app.time().setTimeScale(0);
  t.Resume();
  run(0.2);
  EXPECT_EQ(log.size(), 1u);
  EXPECT_TRUE(t.IsCounting());
  app.time().setTimeScale(1);
  app.step(kFrame);
  EXPECT_EQ(log.size(), 2u);

  // Pause holds the value; StartCounting sets a new one.
  t.StartCounting(1);
  run(0.5);
  t.Pause();
  const float held = timeLeft.Value();
  run(0.5);
  EXPECT_EQ(timeLeft.Value(), held);
  EXPECT_NEAR(held, 0.5f, 1e-3);
  t.Resume();
  run(0.55);
  EXPECT_EQ(log.size(), 3u);
}

}  // namespace
