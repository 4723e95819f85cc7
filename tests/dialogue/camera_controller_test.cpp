// Cameras tied to the rest of the game: the script command that moves the camera rig and holds
// the conversation for the blend, and a camera published in one scene reaching another's canvas.

#include "game/levels/camera_controller.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/animator.hpp"
#include "engine/assets/asset_database.hpp"
#include "engine/assets/read_context.hpp"
#include "engine/assets/scene_reader.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/state_driven_camera.hpp"
#include "engine/widgets/canvas.hpp"
#include "engine/yarn/dialogue_runner.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using engine::render::CameraBlendStyle;

// The measure for the frame counts below: a blend of 1.5 s takes 30 steps, and a wait can be
// noticed up to one step late.
constexpr double kFrameDt = 0.05;

class CameraWorld {
 public:
  // The application is built here already, so a test writes its script after this but before
  // read(), whose scene refers to it.
  CameraWorld() {
    engine::Log::setEcho(false);
    fs::create_directories(content_ / "dialogue");
    write("build.json", R"({"scenes": []})");
    // The two states have no transitions or parameters between them, so the director changes state
    // only when something tells the animator to directly, as the controller does for the command.
    write("assets/game/director.json", R"({"type": "AnimatorController",
      "states": [{"name": "overview"}, {"name": "intro"}], "defaultState": "overview"})");
    write("assets/game/main_camera.json", R"({"type": "CameraVariable"})");
    config_.contentDir = content_.dir();
    config_.dataDir = content_.dataDir();
    app = std::make_unique<engine::Application>(config_);
  }
  // The application is declared above the content folder and would otherwise outlive it, so it is
  // released by hand first.
  ~CameraWorld() {
    app.reset();
    engine::Log::setEcho(true);
  }
  void write(const std::string& rel, const std::string& text) { content_.write(rel, text); }
  // Each call adds a scene to the same application. The scenes share one asset database, and so a
  // variable asset written in one can be seen in another.
  engine::Scene& read(const std::string& name, const std::string& objects) {
    engine::Scene& scene = app->scenes().createScene(name);
    engine::ReadContext ctx("content/scenes/" + name + ".scene.json",
                            &app->subsystem<engine::AssetDatabase>());
    engine::readSceneObjects(scene, engine::Json::parse(R"({"objects": )" + objects + "}"), ctx);
    return scene;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) app->step(kFrameDt);
  }
  // Game time, which moves with step() and not with the clock on the wall, so measured waits come
  // out the same on a slow machine.
  double now() const { return app->time().time(); }

  std::unique_ptr<engine::Application> app;

 private:
  testsupport::TempContent content_{"camera"};
  engine::ApplicationConfig config_;
};

// A rig over two shots (wide for "overview", close for "intro"), a runner that plays
// dialogue/chat.yarn when started, and the controller bound to that runner.
const char* kRig = R"([
  {"id": 1, "name": "Main Camera", "transform": {"position": [0, 0, -20]}, "components": [
    {"type": "Camera", "orthographic": true, "orthographicSize": 8},
    {"type": "StateDrivenCamera", "animatedTarget": {"object": 2},
     "instructions": [{"state": "overview", "camera": {"object": 3}},
                      {"state": "intro", "camera": {"object": 4}}],
     "defaultBlend": {"style": "Linear", "seconds": 4}}]},
  {"id": 2, "name": "Director", "components": [
    {"type": "Animator", "controller": "assets/game/director"}]},
  {"id": 3, "name": "Wide", "transform": {"position": [0, 0, -20]},
   "components": [{"type": "VirtualCamera", "orthographicSize": 8}]},
  {"id": 4, "name": "Close", "transform": {"position": [2, 3, -20]},
   "components": [{"type": "VirtualCamera", "orthographicSize": 3}]},
  {"id": 5, "name": "Runner", "components": [{"type": "DialogueRunner",
    "startAutomatically": false, "yarnProgram": "dialogue/chat"}]},
  {"id": 6, "name": "Camera Director", "components": [{"type": "CameraController",
    "_reference": {"_value": {"object": 5, "component": "DialogueRunner"}},
    "_stateDrivenCamera": {"object": 1, "component": "StateDrivenCamera"}}]}])";

// Follows the command from end to end: the controller puts the director's animator into the named
// state, the rig takes the shot listed for that state, and the script waits until the blend is
// over before it shows "after".
TEST(CameraStateCommand, SwitchesTheRigAndHoldsTheConversationForTheBlend) {
  struct Case {
    const char* words;
    const char* state;                      // the director's state afterwards
    std::optional<CameraBlendStyle> style;  // the rig's blend afterwards; none: untouched
    float seconds;
    double resumesAfter;  // game seconds until the line after the command
    bool refused;
  };
  // The words are a state, an optional style and optional seconds. States match in any case, but
  // style names do not, so "easeinout" is refused. A missing style means Cut with 0 seconds. "Cut
  // 3" keeps the 3 yet does not wait, since a cut takes no time, and "6" selects Linear by number.
  // "1,5" and "inf" are not accepted as seconds.
  const Case cases[] = {
      {"Intro", "intro", CameraBlendStyle::Cut, 0, 0, false},
      {"intro EaseInOut 1.5", "intro", CameraBlendStyle::EaseInOut, 1.5f, 1.5, false},
      {"INTRO EaseIn 0", "intro", CameraBlendStyle::EaseIn, 0, 0, false},
      {"intro Cut 3", "intro", CameraBlendStyle::Cut, 3, 0, false},
      {"intro 6 0.5", "intro", CameraBlendStyle::Linear, 0.5f, 0.5, false},
      {"intro easeinout 1.5", "overview", std::nullopt, 0, 0, true},
      {"intro EaseInOut 1,5", "overview", std::nullopt, 0, 0, true},
      {"intro EaseInOut inf", "overview", std::nullopt, 0, 0, true},
      {"", "overview", std::nullopt, 0, 0, true},
  };
  for (const Case& c : cases) {
    CameraWorld w;
    w.write("dialogue/chat.yarn",
            std::string("title: Start\n---\n<<camera_state ") + c.words + ">>\nafter\n===\n");
    engine::LogCapture log;
    engine::Scene& scene = w.read("rig", kRig);
    w.frames(2);
    auto& runner = *scene.findObject("Runner")->getComponent<engine::yarn::DialogueRunner>();
    auto& rig = *scene.findObject("Main Camera")->getComponent<engine::render::StateDrivenCamera>();
    std::optional<double> resumedAt;
    runner.onLineUpdate.addListener([&](std::string) { resumedAt = w.now(); });
    const double start = w.now();
    runner.StartDialogue();
    // Up to 60 steps, or 3 s, which is twice the longest expected wait. For a cut the line has
    // already come inside StartDialogue and the loop does not run at all.
    for (int i = 0; i < 60 && !resumedAt; ++i) w.frames(1);
    ASSERT_TRUE(resumedAt) << c.words;
    // One frame of tolerance, because the end of the wait is noticed at a step, plus a little for
    // the rounding that builds up when 0.05 is added repeatedly.
    EXPECT_NEAR(*resumedAt - start, c.resumesAfter, kFrameDt + 1e-6) << c.words;
    EXPECT_EQ(
        scene.findObject("Director")->getComponent<engine::anim::Animator>()->currentStateName(),
        c.state)
        << c.words;
    // A refused command must leave the rig as the scene set it up, which is Linear over 4 seconds
    // in kRig.
    EXPECT_EQ(rig.DefaultBlend().style, c.style.value_or(CameraBlendStyle::Linear)) << c.words;
    EXPECT_FLOAT_EQ(rig.DefaultBlend().seconds, c.style ? c.seconds : 4) << c.words;
    EXPECT_EQ(log.errors().size(), c.refused ? 1u : 0u) << c.words;
  }
}

TEST(CameraStateCommand, TheCameraArrivesWhenTheConversationGoesOn) {
  CameraWorld w;
  w.write("dialogue/chat.yarn",
          "title: Start\n---\n<<camera_state intro EaseInOut 1.5>>\nafter\n===\n");
  engine::Scene& scene = w.read("rig", kRig);
  w.frames(2);
  auto& runner = *scene.findObject("Runner")->getComponent<engine::yarn::DialogueRunner>();
  auto& camera = *scene.findObject("Main Camera")->getComponent<engine::Camera>();
  bool resumed = false;
  runner.onLineUpdate.addListener([&](std::string) { resumed = true; });
  runner.StartDialogue();
  // 15 steps are 0.75 s of the 1.5 s blend. The size goes from 8 to 3, so the bounds 3.5 and 7.5
  // are wide enough for any eased middle value but rule out both a cut and a blend that has not
  // begun.
  w.frames(15);  // half way
  EXPECT_FALSE(resumed);
  EXPECT_GT(camera.orthographicSize, 3.5f);
  EXPECT_LT(camera.orthographicSize, 7.5f);
  w.frames(15);
  EXPECT_TRUE(resumed);
  EXPECT_NEAR(camera.orthographicSize, 3, 0.05);
}

TEST(CameraStateCommand, AGoneControllerDoesNotHoldTheConversation) {
  CameraWorld w;
  w.write("dialogue/chat.yarn", "title: Start\n---\n<<camera_state intro Linear 2>>\nafter\n===\n");
  engine::Scene& scene = w.read("rig", kRig);
  w.frames(2);
  auto& runner = *scene.findObject("Runner")->getComponent<engine::yarn::DialogueRunner>();
  bool resumed = false;
  runner.onLineUpdate.addListener([&](std::string) { resumed = true; });
  // The controller is gone before the dialogue starts, so nothing is left to answer the command.
  // The line must then arrive inside StartDialogue itself, without a frame, and the director keeps
  // its state.
  w.app->destroyImmediate(*scene.findObject("Camera Director"));
  runner.StartDialogue();
  EXPECT_TRUE(resumed);
  EXPECT_EQ(
      scene.findObject("Director")->getComponent<engine::anim::Animator>()->currentStateName(),
      "overview");
}

TEST(CameraStateCommand, AControllerSwitchedOffMidBlendLetsTheConversationGoOn) {
  // Disabled, or destroyed with its object, half way through a two-second blend.
  for (bool destroy : {false, true}) {
    SCOPED_TRACE(destroy);
    CameraWorld w;
    w.write("dialogue/chat.yarn",
            "title: Start\n---\n<<camera_state intro Linear 2>>\nafter\n===\n");
    engine::Scene& scene = w.read("rig", kRig);
    w.frames(2);
    auto& runner = *scene.findObject("Runner")->getComponent<engine::yarn::DialogueRunner>();
    int lines = 0;
    runner.onLineUpdate.addListener([&](std::string) { ++lines; });
    runner.StartDialogue();
    // 20 steps are 1 s, half of the blend. The assertion after it makes sure the conversation is
    // really being held; otherwise the release checked below would mean nothing.
    w.frames(20);
    ASSERT_EQ(lines, 0);
    engine::SceneObject& director = *scene.findObject("Camera Director");
    if (destroy)
      w.app->destroy(director);
    else
      director.getComponent<project::CameraController>()->setEnabled(false);
    w.frames(1);
    EXPECT_EQ(lines, 1) << "the line after the command";
    // Another 2 s carries the test past the moment when the blend would have ended, 1 s from here.
    // A wait left over from the controller would continue the script a second time at that point.
    w.frames(40);
    EXPECT_EQ(lines, 1) << "and only once";
  }
}

TEST(PublishedCamera, ReachesTheCanvasOfAnotherScene) {
  CameraWorld w;
  engine::LogCapture log;
  // The canvas's scene is read and stepped first, while the variable is still empty. The camera
  // therefore has to reach the canvas through a later change of the variable, not through a value
  // found at the start.
  engine::Scene& hud = w.read("hud", R"([
    {"id": 1, "name": "Canvas", "components": [
      {"type": "Canvas"},
      {"type": "SetCanvasCamera", "_reference": {"_variable": "assets/game/main_camera"},
       "_canvas": {"object": 1, "component": "Canvas"}}]}])");
  auto& canvas = *hud.findObject("Canvas")->getComponent<engine::widgets::Canvas>();
  w.frames(1);
  EXPECT_EQ(canvas.worldCamera(), nullptr);
  engine::Scene& level = w.read("level", R"([
    {"id": 1, "name": "Main Camera", "components": [
      {"type": "Camera"}, {"type": "CameraVariableSetter",
       "_cameraVariable": "assets/game/main_camera"}]}])");
  w.frames(1);
  engine::Camera* camera = level.findObject("Main Camera")->getComponent<engine::Camera>();
  EXPECT_EQ(canvas.worldCamera(), camera);
  // This covers the first frame as well: a canvas whose camera variable is still empty waits
  // without reporting an error.
  EXPECT_TRUE(log.errors().empty()) << log.errors().front();
}

}  // namespace
