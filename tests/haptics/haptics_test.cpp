// Haptic requests from gameplay to pulses: the event, the manager, the feedback player and the
// global switch bound to the haptics setting.

#include "engine/haptics/haptics.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "engine/assets/asset_database.hpp"
#include "engine/assets/read_context.hpp"
#include "engine/assets/scene_reader.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/haptics/feedback_player.hpp"
#include "engine/haptics/haptic_feedback.hpp"
#include "game/feel/haptic_event.hpp"
#include "game/feel/haptics_manager.hpp"
#include "game/feel/set_haptics_enabled.hpp"
#include "game/variables/bool_variable.hpp"
#include "support/temp_dir.hpp"

namespace common::feedbacks::haptics {
namespace {

using engine::haptics::FeedbackPlayer;
using engine::haptics::HapticFeedback;
using engine::haptics::Haptics;

// Counts its plays, to show that the player's other entries play along.
class CountingFeedback final : public engine::haptics::Feedback {
 public:
  void play() override { ++plays; }
  int plays = 0;
};

// Holds a whole application with one scene and one event asset that tests raise by hand. Requests
// run from the event to the manager, on to the feedback player, and end as pulses recorded by the
// haptics subsystem. Console echo is off during a test and back on afterwards, while the log
// capture still sees the lines.
class HapticsTest : public ::testing::Test {
 protected:
  HapticsTest() { engine::Log::setEcho(false); }
  ~HapticsTest() override { engine::Log::setEcho(true); }

  Haptics& haptics() { return app.subsystem<Haptics>(); }
  // Reduces the recorded pulses to their kinds, in playing order, so tests can compare whole lists
  // without the times.
  std::vector<HapticType> kinds() {
    std::vector<HapticType> out;
    for (const auto& p : haptics().pulses()) out.push_back(p.type);
    return out;
  }

  // A manager wired as content does: player with the haptic entry and one extra entry.
  HapticsManager& addManager(engine::Scene& scene) {
    engine::SceneObject& object = scene.createObject("haptics");
    auto& entry = object.addComponent<HapticFeedback>();
    // The scene object owns the component; this pointer only observes it and is replaced when a
    // test adds another manager.
    extra = &object.addComponent<CountingFeedback>();
    auto& player = object.addComponent<FeedbackPlayer>();
    player.feedbacks = {&entry, extra};
    auto& manager = object.addComponent<HapticsManager>();
    // Must come before the first step, because the manager subscribes to this event when it
    // starts.
    manager.setup(&player, &event, &entry);
    return manager;
  }

  // Declared ahead of the application, so capture is in place before the application is built and
  // ends after it is gone.
  engine::LogCapture log;
  engine::Application app;
  // Initialised from the application, so it has to stay below it in the declaration order.
  engine::Scene& scene = app.scenes().createScene("haptics");
  HapticEvent event;
  CountingFeedback* extra = nullptr;
};

TEST_F(HapticsTest, TwoRequestsInOneFrameGiveTwoPulsesOfTheirOwnKinds) {
  addManager(scene);
  app.step(0.02);  // onStart subscribes

  // No step runs between the two requests. Both go through the same haptic entry, so each kind has
  // to be played before the next one replaces it.
  event.Invoke(HapticType::Selection);
  event.Invoke(HapticType::HeavyImpact);

  EXPECT_EQ(kinds(), (std::vector{HapticType::Selection, HapticType::HeavyImpact}));
  // Each request plays the whole player, so the extra entry runs once per request.
  EXPECT_EQ(extra->plays, 2);
  // The event keeps the kind of its latest request.
  EXPECT_EQ(event._type, HapticType::HeavyImpact);
}

TEST_F(HapticsTest, NothingPlaysBeforeTheFirstFrameOrWithoutAManager) {
  event.Invoke(HapticType::Success);  // nobody listens
  addManager(scene);
  event.Invoke(HapticType::Success);  // the manager has not started yet
  EXPECT_TRUE(haptics().pulses().empty());
}

TEST_F(HapticsTest, ADestroyedManagerStopsReactingAndANewOneSubscribesAgain) {
  HapticsManager& first = addManager(scene);
  app.step(0.02);
  app.destroy(first.sceneObject());
  // Gives the destruction a frame to complete before the event is raised again. The reference to
  // the first manager must not be used from here on.
  app.step(0.02);
  event.Invoke(HapticType::Warning);
  EXPECT_TRUE(haptics().pulses().empty());

  addManager(scene);
  app.step(0.02);
  event.Invoke(HapticType::Failure);
  // Only the new request appears: the warning raised while nobody listened was not kept for the
  // next subscriber.
  EXPECT_EQ(kinds(), std::vector{HapticType::Failure});
}

TEST_F(HapticsTest, AManagerMissingItsEntryLogsOnceAndPlaysNothing) {
  auto& manager = scene.createObject("bad").addComponent<HapticsManager>();
  manager.setup(nullptr, &event, nullptr);
  app.step(0.02);
  event.Invoke(HapticType::Selection);
  event.Invoke(HapticType::Selection);
  // Two requests, one error: the broken setup is not reported again for each request.
  EXPECT_EQ(log.errors().size(), 1u);
  EXPECT_TRUE(haptics().pulses().empty());
}

TEST_F(HapticsTest, TheSwitchSilencesPulsesButRequestsAreStillHandled) {
  addManager(scene);
  app.step(0.02);
  haptics().setActive(false);
  event.Invoke(HapticType::MediumImpact);
  EXPECT_TRUE(haptics().pulses().empty());
  // The switch acts at the haptics subsystem, after the player, so the player's other entries
  // still run.
  EXPECT_EQ(extra->plays, 1);
}

TEST_F(HapticsTest, NoneAndUnknownKindsPlayNothing) {
  haptics().play(HapticType::None);
  // Casts give values that match no known kind, one above and one below the range. They must be
  // dropped without leaving a pulse.
  haptics().play(static_cast<HapticType>(42));
  haptics().play(static_cast<HapticType>(-1));
  EXPECT_TRUE(haptics().pulses().empty());
}

TEST_F(HapticsTest, APulseWithoutAControllerIsLoggedWithItsKindAndTime) {
  // One step of half a second puts the clock at 0.5, which the log line shows with three decimals
  // as 0.500.
  app.step(0.5);
  haptics().play(HapticType::RigidImpact);
  ASSERT_EQ(haptics().pulses().size(), 1u);
  EXPECT_DOUBLE_EQ(haptics().pulses()[0].time, app.time().realtimeSinceStartup());
  // Stops the test here if nothing was logged, since back() on an empty list is undefined.
  ASSERT_FALSE(log.lines().empty());
  EXPECT_EQ(log.lines().back().text, "haptic pulse RigidImpact at 0.500 s");
  // A bot run plays hundreds: they show only with --verbose.
  EXPECT_EQ(log.lines().back().level, engine::LogLevel::Debug);
}

// Stands for a controller: takes pulses while `attached`.
class FakeRumble final : public engine::haptics::Rumble {
 public:
  struct Motors {
    std::uint16_t low, high;
    std::uint32_t ms;
  };
  // Writes into the test's own vector, so the motor values stay readable after the subsystem has
  // taken ownership of the rumble.
  explicit FakeRumble(std::vector<Motors>& felt) : felt_(felt) {}
  bool pulse(std::uint16_t low, std::uint16_t high, std::uint32_t ms) override {
    // Returning false reports the pulse as not felt, which makes the subsystem log it instead.
    if (!attached) return false;
    felt_.push_back({low, high, ms});
    return true;
  }
  bool attached = true;

 private:
  std::vector<Motors>& felt_;
};

TEST_F(HapticsTest, ARumbleFeelsEachKindAsItsOwnPatternAndOnlyMissedPulsesAreLogged) {
  std::vector<FakeRumble::Motors> felt;
  auto rumble = std::make_unique<FakeRumble>(felt);
  // Taken before the move. Moving the unique_ptr hands over ownership but leaves the object where
  // it is, so the reference stays valid.
  FakeRumble& controller = *rumble;
  haptics().setRumble(std::move(rumble));
  haptics().play(HapticType::Selection);  // a light tick
  haptics().play(HapticType::HeavyImpact);
  ASSERT_EQ(felt.size(), 2u);
  EXPECT_EQ(felt[0].low, 0);
  EXPECT_GT(felt[0].high, 0);
  EXPECT_GT(felt[1].low, felt[1].high) << "an impact leans on the heavy motor";
  EXPECT_GT(felt[1].ms, felt[0].ms);
  EXPECT_FALSE(log.contains("haptic pulse"));

  controller.attached = false;  // pulled out
  haptics().play(HapticType::Success);
  EXPECT_TRUE(log.contains("haptic pulse Success"));
  haptics().setActive(false);
  // Attached again, so only the switch can explain why the next pulse is not felt.
  controller.attached = true;
  haptics().play(HapticType::Success);
  EXPECT_EQ(felt.size(), 2u) << "switched off, nothing is felt";
  // Selection, HeavyImpact and the missed Success are recorded even though one was not felt. The
  // last Success, played while switched off, is not recorded at all.
  EXPECT_EQ(haptics().pulses().size(), 3u);
}

// --- The setting -------------------------------------------------------------------------------

class SwitchTest : public HapticsTest {
 protected:
  // Added on an inactive object so the reference is set before the first enable, as content does.
  SetHapticsEnabled& addSwitch(bool initial) {
    setting.SetValue(initial);
    engine::SceneObject& object = scene.createObject("settings");
    object.setActive(false);
    auto& s = object.addComponent<SetHapticsEnabled>();
    s.reference() = common::variables::BoolReference(&setting);
    // Enabling comes last: the component reads the setting as it comes alive, so both the value
    // and the reference must be in place by now.
    object.setActive(true);
    return s;
  }
  common::variables::BoolVariable setting;
};

TEST_F(SwitchTest, ComingAliveFollowsTheSettingAndPlaysOneSuccessWhenOn) {
  struct Case {
    bool on;
    std::vector<HapticType> pulses;
  };
  for (const Case& c : {Case{true, {HapticType::Success}}, Case{false, {}}}) {
    // A fresh application for each case, so neither the pulses nor the active flag carry over from
    // the one before.
    engine::Application local;
    engine::Scene& s = local.scenes().createScene("settings");
    common::variables::BoolVariable value;
    value.SetValue(c.on);
    engine::SceneObject& object = s.createObject("settings");
    object.setActive(false);
    object.addComponent<SetHapticsEnabled>().reference() = common::variables::BoolReference(&value);
    object.setActive(true);
    local.step(0.02);
    std::vector<HapticType> got;
    for (const auto& p : local.subsystem<Haptics>().pulses()) got.push_back(p.type);
    EXPECT_EQ(got, c.pulses) << "setting " << c.on;
    EXPECT_EQ(local.subsystem<Haptics>().active(), c.on);
  }
}

TEST_F(SwitchTest, SwitchingOnPlaysSuccessAndSwitchingOffPlaysNone) {
  addSwitch(false);
  app.step(0.02);
  ASSERT_FALSE(haptics().active());

  // No step follows: the component reacts inside SetValue, so the flag and the pulse can be
  // checked at once.
  setting.SetValue(true);
  EXPECT_TRUE(haptics().active());
  EXPECT_EQ(kinds(), std::vector{HapticType::Success});

  setting.SetValue(false);
  EXPECT_FALSE(haptics().active());
  // Still the single Success from switching on; switching off added nothing.
  EXPECT_EQ(kinds(), std::vector{HapticType::Success});
}

TEST_F(SwitchTest, RequestsWhileSwitchedOffPlayNothingUntilSwitchedOnAgain) {
  addManager(scene);
  addSwitch(true);
  app.step(0.02);
  // Drops the Success played when the switch came alive, so the final list holds only what happens
  // below.
  haptics().clearPulses();

  setting.SetValue(false);
  event.Invoke(HapticType::Selection);
  setting.SetValue(true);
  event.Invoke(HapticType::HeavyImpact);
  // Selection was requested while off and is lost, not delayed. Success comes from switching back
  // on, then HeavyImpact plays as usual.
  EXPECT_EQ(kinds(), (std::vector{HapticType::Success, HapticType::HeavyImpact}));
}

// --- Content -----------------------------------------------------------------------------------

TEST(HapticsContent, AManagerWiredInContentPlaysTheRequestedKind) {
  engine::Log::setEcho(false);
  engine::LogCapture log;
  const testsupport::TempDir content("haptics");
  content.write("assets/feel/play_haptic.json",
                R"({"type": "HapticEvent", "_type": "HeavyImpact"})");
  {
    engine::ApplicationConfig config;
    config.contentDir = content.string();
    engine::Application app(config);
    auto& assets = app.subsystem<engine::AssetDatabase>();
    engine::Scene& scene = app.scenes().createScene("level");
    engine::ReadContext ctx("content/scenes/test.scene.json", &assets);
    engine::readSceneObjects(scene, engine::Json::parse(R"({"objects": [
      {"id": 1, "name": "Haptics", "components": [
        {"type": "HapticFeedback"},
        {"type": "FeedbackPlayer", "feedbacks": [{"object": 1, "component": "HapticFeedback"}]},
        {"type": "HapticsManager", "_feedbacks": {"object": 1, "component": "FeedbackPlayer"},
         "_playHapticEvent": "assets/feel/play_haptic",
         "_hapticsFeedback": {"object": 1, "component": "HapticFeedback"}}]}]})"),
                             ctx);
    app.step(0.02);
    // The manager's reference uses this same path. The pulses below show that load returns the
    // very event it subscribed to, not a second copy.
    auto* event = dynamic_cast<HapticEvent*>(assets.load("assets/feel/play_haptic"));
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->_type, HapticType::HeavyImpact);
    event->Invoke(HapticType::SoftImpact);
    // Requests a kind by its number; 6 is HeavyImpact. The kind stored from the file cannot
    // explain the second pulse, because the Invoke before it replaced that with SoftImpact.
    event->InvokeType(6);
    const auto& pulses = app.subsystem<Haptics>().pulses();
    ASSERT_EQ(pulses.size(), 2u);
    EXPECT_EQ(pulses[0].type, HapticType::SoftImpact);
    EXPECT_EQ(pulses[1].type, HapticType::HeavyImpact);
    // The message is only evaluated when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
  }
  engine::Log::setEcho(true);
}

}  // namespace
}  // namespace common::feedbacks::haptics
