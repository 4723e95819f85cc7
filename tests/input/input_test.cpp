// The pointer and keys: the platform's events, scripts, the recorder and its replays, pointer
// events.

#include "engine/input/input.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/read_context.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/screen.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics2d/circle_collider2d.hpp"
#include "engine/physics3d/box_collider3d.hpp"
#include "engine/render/camera.hpp"
#include "support/temp_dir.hpp"

namespace {

using engine::Input;
using engine::InputScript;
using engine::Vec2;

using Kind = engine::InputEvent::Kind;

// Positions are view pixels from the bottom left, as the platform hands them over.
engine::InputEvent mouse(Kind kind, float x, float y) {
  return {kind, {x, y}};
}
// Touches are told apart by this id, so tests pass the same id for a touch's down, move, up and
// cancel.
engine::InputEvent finger(Kind kind, std::int64_t id, float x, float y) {
  engine::InputEvent e{kind, {x, y}};
  e.finger = id;
  return e;
}
engine::InputEvent key(Kind kind, engine::KeyCode code) {
  engine::InputEvent e{kind};
  e.key = code;
  return e;
}

/// The pointer edges of one frame: "D" down, "H" held, "U" up, "C" the up was a cancel, "-"
/// nothing, and the position.
struct Frame {
  // Letters are appended in the fixed order D, H, U, C, so a press cancelled within its own frame
  // reads "DUC" and can be compared as plain text.
  std::string edges;
  Vec2 position;
  // Positions are compared exactly, with no tolerance, so a frame matches just when the pointer
  // reports the very pixel values expected.
  bool operator==(const Frame&) const = default;
};
// GoogleTest finds this by argument lookup and prints a failing frame as, say, DH@(110,120)
// instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Frame& f) {
  return os << f.edges << "@(" << f.position.x << "," << f.position.y << ")";
}

// Gives each test its own application, scene and input, driven by hand: a test queues events or
// plays a script, then steps one frame at a time and looks at the state that step left behind.
class InputTest : public ::testing::Test {
 protected:
  // The screen size is static and outlives the fixture. Resetting it on both sides keeps a size
  // set elsewhere from shifting the pixel to world sums here, which count on 1080 x 1920.
  void SetUp() override { engine::Screen::reset(); }
  void TearDown() override { engine::Screen::reset(); }

  // Steps the application once, then reads the pointer. Events handed over since the last call all
  // fall into this one step, and held is the state after the last of them: a press and release
  // together give "DU" without an H.
  Frame frame() {
    app.step(1.0 / 60);
    std::string edges;
    if (input.pointerDown()) edges += "D";
    if (input.pointerHeld()) edges += "H";
    if (input.pointerUp()) edges += "U";
    if (input.pointerCancelled()) edges += "C";
    return {edges.empty() ? "-" : edges, input.pointerPosition()};
  }
  // Steps the given number of frames and keeps just the letters, for tests where the position does
  // not matter. The frames are used up, so a second call goes on where the first stopped.
  std::vector<std::string> edges(int frames) {
    std::vector<std::string> out;
    for (int i = 0; i < frames; ++i) out.push_back(frame().edges);
    return out;
  }
  // Adds a main camera 10 units in front of the playfield at z = 0. Size and field of view stay at
  // their defaults, and the expected world points rely on those: 5 units up from the centre, or 60
  // degrees.
  engine::Camera& camera(bool orthographic) {
    engine::SceneObject& o = scene.createObject("Camera");
    o.setTag("MainCamera");
    o.transform().setPosition({0, 0, -10});
    auto& c = o.addComponent<engine::Camera>();
    c.orthographic = orthographic;
    return c;
  }

  // Must be declared before the two references below: members are initialised in order, and both
  // refer to objects that the application owns.
  engine::Application app;
  engine::Scene& scene = app.scenes().createScene("input");
  Input& input = app.subsystem<Input>();
};

using Lines = std::vector<std::string>;

TEST_F(InputTest, MouseEdgesAreFixedPerFrame) {
  input.handleEvent(mouse(Kind::MouseMove, 100, 20));
  EXPECT_EQ(frame(), (Frame{"-", {100, 20}}));
  input.handleEvent(mouse(Kind::MouseDown, 110, 120));
  EXPECT_EQ(frame(), (Frame{"DH", {110, 120}}));
  input.handleEvent(mouse(Kind::MouseMove, 200, 920));
  EXPECT_EQ(frame(), (Frame{"H", {200, 920}}));
  // The ignored press also brings its own x of 300; the release after it sets the position the
  // frame reports, 210.
  input.handleEvent(mouse(Kind::MouseDown, 300, 920));  // already down: no second press
  input.handleEvent(mouse(Kind::MouseUp, 210, 920));
  EXPECT_EQ(frame(), (Frame{"U", {210, 920}}));
  EXPECT_EQ(frame().edges, "-");
  // A click between two frames shows both edges in one.
  input.handleEvent(mouse(Kind::MouseDown, 5, 1915));
  // No step runs between the two events, so held is already false again when the frame is read,
  // yet neither edge is lost.
  input.handleEvent(mouse(Kind::MouseUp, 5, 1915));
  EXPECT_EQ(frame().edges, "DU");
  EXPECT_EQ(frame().edges, "-");
}

// One source at a time drives the pointer, the one that pressed first. Each half of the test lets
// one source lead, feeds in events from the other, and checks that neither edges nor position
// change until the leader lets go.
TEST_F(InputTest, TheFirstTouchLeadsAndTouchesDuringAMousePressAreIgnored) {
  input.handleEvent(finger(Kind::TouchDown, 7, 540, 1440));
  EXPECT_EQ(frame(), (Frame{"DH", {540, 1440}}));
  input.handleEvent(finger(Kind::TouchDown, 8, 972, 192));  // a second finger
  input.handleEvent(finger(Kind::TouchMove, 8, 972, 384));
  input.handleEvent(mouse(Kind::MouseDown, 1, 1919));  // and the mouse
  input.handleEvent(mouse(Kind::MouseMove, 1, 1919));
  EXPECT_EQ(frame(), (Frame{"H", {540, 1440}}));
  // Releases of sources that never led must not end finger 7's press, so the pointer is still held
  // afterwards.
  input.handleEvent(finger(Kind::TouchUp, 8, 972, 384));
  input.handleEvent(mouse(Kind::MouseUp, 1, 1919));
  EXPECT_EQ(frame().edges, "H");
  // Move and release arrive in the same frame: the frame shows just the up edge, at the place
  // where the finger was lifted.
  input.handleEvent(finger(Kind::TouchMove, 7, 540, 960));
  input.handleEvent(finger(Kind::TouchUp, 7, 540, 960));
  EXPECT_EQ(frame(), (Frame{"U", {540, 960}}));

  input.handleEvent(mouse(Kind::MouseDown, 10, 1910));
  input.handleEvent(finger(Kind::TouchDown, 9, 108, 1728));  // starts while the mouse is down
  input.handleEvent(finger(Kind::TouchMove, 9, 216, 1536));
  EXPECT_EQ(frame(), (Frame{"DH", {10, 1910}}));
  input.handleEvent(finger(Kind::TouchUp, 9, 216, 1536));
  EXPECT_EQ(frame().edges, "H");
  input.handleEvent(mouse(Kind::MouseUp, 10, 1910));
  EXPECT_EQ(frame().edges, "U");

  // The system cancels a touch: it ends without a release; other fingers cancel nothing.
  input.handleEvent(finger(Kind::TouchDown, 3, 100, 100));
  EXPECT_EQ(frame().edges, "DH");
  input.handleEvent(finger(Kind::TouchCancel, 4, 100, 100));
  input.handleEvent(finger(Kind::TouchMove, 3, 300, 300));
  EXPECT_EQ(frame(), (Frame{"H", {300, 300}}));
  // The cancel carries the position 0,0, which must not be taken over: the pointer stays at
  // 300,300, where the finger last moved.
  input.handleEvent(finger(Kind::TouchCancel, 3, 0, 0));
  input.handleEvent(finger(Kind::TouchUp, 3, 0, 0));  // too late: the touch is gone
  EXPECT_EQ(frame(), (Frame{"UC", {300, 300}}));
  EXPECT_EQ(frame().edges, "-");
  // A touch cancelled in the frame it began shows its press and its cancel.
  input.handleEvent(finger(Kind::TouchDown, 5, 10, 10));
  input.handleEvent(finger(Kind::TouchCancel, 5, 10, 10));
  EXPECT_EQ(frame().edges, "DUC");
}

TEST_F(InputTest, LosingFocusLetsGoAndKeysHaveEdgesToo) {
  input.handleEvent(mouse(Kind::MouseDown, 10, 1910));
  input.handleEvent(key(Kind::KeyDown, ' '));
  // The result is dropped here; the step is needed because queued key events show up in the key
  // state after a frame has run.
  frame();
  EXPECT_TRUE(input.keyDown(' '));
  EXPECT_TRUE(input.key(' '));
  frame();
  EXPECT_FALSE(input.keyDown(' '));
  EXPECT_TRUE(input.key(' '));
  // One event ends both kinds of input: the pointer press ends as a cancel, and the space key gets
  // an up edge though no KeyUp was sent.
  input.handleEvent(engine::InputEvent{Kind::FocusLost});
  EXPECT_EQ(frame().edges, "UC");
  EXPECT_TRUE(input.keyUp(' '));
  EXPECT_FALSE(input.key(' '));
  // Nothing is held any more: a release that comes late changes nothing.
  input.handleEvent(mouse(Kind::MouseUp, 10, 1910));
  input.handleEvent(key(Kind::KeyUp, ' '));
  EXPECT_EQ(frame().edges, "-");
  EXPECT_FALSE(input.keyUp(' '));
}

TEST_F(InputTest, ThePointersWorldPositionIsOnThePlayfield) {
  // Without a main camera there is no ray to cast, and the answer is the origin rather than an
  // error.
  EXPECT_EQ(input.pointerWorldPosition(), (Vec2{0, 0}));  // no camera yet
  struct Case {
    bool orthographic;
    Vec2 pixel, world;
  } cases[] = {
      {true, {540, 960}, {0, 0}},
      {true, {1080, 1920}, {5 * 1080.f / 1920.f, 5}},
      {false, {540, 1920}, {0, 10 * std::tan(30 * 3.14159265f / 180)}},
      {false, {0, 960}, {-10 * std::tan(30 * 3.14159265f / 180) * 1080.f / 1920.f, 0}},
  };
  // Expected values follow from the distance of 10 and the 1080 / 1920 aspect. The orthographic
  // corner is 5 up and 5 * 0.5625 = 2.8125 across; in perspective the top is 10 * tan(30) = 5.77
  // up and the left edge 5.77 * 0.5625 = 3.25 across.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.orthographic ? "orthographic" : "perspective");
    engine::Camera& cam = camera(c.orthographic);
    input.play(InputScript().moveTo(0, c.pixel));
    frame();
    const Vec2 w = input.pointerWorldPosition();
    EXPECT_NEAR(w.x, c.world.x, 1e-3f);
    EXPECT_NEAR(w.y, c.world.y, 1e-3f);
    // Turned away from the playfield, the ray misses it.
    cam.transform().setEulerAngles({0, 180, 0});
    // No frame runs after the turn, so this also shows that the world position is worked out from
    // the camera as it stands at the call.
    EXPECT_EQ(input.pointerWorldPosition(), (Vec2{0, 0}));
    // The main camera is the first live one with the tag. Left in place, this turned camera would
    // still be picked in the next case and its ray would miss.
    app.destroyImmediate(cam.sceneObject());
  }
}

TEST_F(InputTest, AScriptPlaysPressesDragsAndWorldPoints) {
  InputScript script;
  // Times are frame numbers counted from the first step after play. The drag runs from frame 1 to
  // 5, so frame 3 is (3 - 1) / (5 - 1) = half way: 100 + 0.5 * 400 = 300. The release names no
  // position and keeps the last one.
  script.press(1, {100, 100}).dragTo(5, {500, 100}).release(6);
  input.play(script);
  std::vector<Frame> frames;
  for (int i = 0; i < 8; ++i) frames.push_back(frame());
  EXPECT_EQ(frames[0], (Frame{"-", {0, 0}}));
  EXPECT_EQ(frames[1], (Frame{"DH", {100, 100}}));
  EXPECT_EQ(frames[3], (Frame{"H", {300, 100}}));  // half way along the drag
  EXPECT_EQ(frames[5], (Frame{"H", {500, 100}}));
  EXPECT_EQ(frames[6], (Frame{"U", {500, 100}}));
  EXPECT_FALSE(input.isPlaying());

  // Playfield points go through the main camera; seconds count unscaled time.
  camera(true);
  InputScript world;
  world.clock = InputScript::Clock::Seconds;
  // A key fires on the first frame at or past its time: 0.11 * 60 = 6.6 gives frame 7, and 0.21 *
  // 60 = 12.6 gives frame 13. The flag marks the position as a playfield point instead of pixels.
  world.press(0.11, {2, -1}, true).release(0.21);  // frames 7 and 13 at 60 per second
  input.play(world);
  app.time().setTimeScale(0);  // a freeze does not hold the script back
  EXPECT_EQ(edges(8), (Lines{"-", "-", "-", "-", "-", "-", "-", "DH"}));
  const Vec2 w = input.pointerWorldPosition();
  EXPECT_NEAR(w.x, 2, 1e-3f);
  EXPECT_NEAR(w.y, -1, 1e-3f);
  // Continues at frame 8: held through frame 12, up at 13 and idle at 14.
  EXPECT_EQ(edges(7), (Lines{"H", "H", "H", "H", "H", "U", "-"}));
}

TEST_F(InputTest, ARecordedReplayPlaysBackTheSameEdgesFrameByFrame) {
  // A session of taps, drags and clicks inside single frames, from the platform.
  const std::vector<std::vector<engine::InputEvent>> session = {
      {mouse(Kind::MouseMove, 10, 1910)},
      {mouse(Kind::MouseDown, 20, 1890)},
      {mouse(Kind::MouseMove, 40, 1870)},
      {},
      {mouse(Kind::MouseMove, 41, 1869), mouse(Kind::MouseUp, 45, 1865)},
      {mouse(Kind::MouseDown, 5, 1915), mouse(Kind::MouseUp, 6, 1914)},
      {},
      {finger(Kind::TouchDown, 1, 540, 960)},
      {finger(Kind::TouchMove, 1, 270, 480), key(Kind::KeyDown, 'r')},
      {finger(Kind::TouchUp, 1, 270, 480), key(Kind::KeyUp, 'r')},
      {finger(Kind::TouchDown, 2, 100, 100)},
      {finger(Kind::TouchCancel, 2, 100, 100)},
  };
  // Recording starts before the first step, so that frame 0 of the script is frame 0 of the
  // session and the two can be compared by index.
  input.startRecording();
  std::vector<Frame> live;
  std::vector<bool> liveKeys;
  for (const auto& events : session) {
    for (const engine::InputEvent& e : events) input.handleEvent(e);
    live.push_back(frame());
    liveKeys.push_back(input.key('r'));
  }
  const testsupport::TempDir folder("replay");
  const std::string file = (folder / "replay.json").string();
  // Going through a file rather than handing the script over directly makes the text form part of
  // the test as well.
  ASSERT_TRUE(input.stopRecording().save(file));

  // A second application has its own input state, so whatever the replay shows comes from the
  // script and not from the live session.
  engine::Application other;
  Input& replay = other.subsystem<Input>();
  auto script = InputScript::load(file);
  ASSERT_TRUE(script.has_value());
  replay.play(*script);
  // The fixture's frame() steps the first application, so the same letters are gathered here from
  // the other one. Frame 5 must come back as "DU" and frame 11 as "UC".
  for (std::size_t i = 0; i < live.size(); ++i) {
    other.step(1.0 / 60);
    std::string e;
    if (replay.pointerDown()) e += "D";
    if (replay.pointerHeld()) e += "H";
    if (replay.pointerUp()) e += "U";
    if (replay.pointerCancelled()) e += "C";
    // The extra parentheses keep the macro from splitting the braced initialiser at its commas.
    EXPECT_EQ((Frame{e.empty() ? "-" : e, replay.pointerPosition()}), live[i]) << "frame " << i;
    EXPECT_EQ(replay.key('r'), liveKeys[i]) << "frame " << i;
  }
}

TEST_F(InputTest, ABrokenReplayNamesTheLineAndPlaysNothing) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"{\n  \"clock\": \"frames\",\n  \"keys\": [\n    {\"at\": 0, \"press\": true},\n    "
       "{\"at\": 3,",
       "not valid JSON at line 5"},
      {"clock: frames\n", "not valid JSON at line 1"},
      {"{\"keys\": [{\"at\": 0, \"press\": true}, {\"at\": 2, \"press\": \"up\"}]}",
       "keys[1].press: expected true or false"},
      {"{\"keys\": [{\"at\": 5, \"press\": true}, {\"at\": 2, \"press\": false}]}",
       "keys[1].at: keys must come in order"},
      {"{\"keys\": [{\"at\": 0, \"keyDown\": \"NoSuchKey\"}]}", "keys[0].keyDown: unknown key"},
  };
  const testsupport::TempDir folder("replay");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Each case overwrites the same file, and the expected message starts with that file's path.
    const std::string file = folder.write("broken.json", c.text).string();
    engine::LogCapture log;
    // The errors are expected, so they are kept off the output while loading; the capture still
    // collects them for the check below.
    engine::Log::setEcho(false);
    auto script = InputScript::load(file);
    engine::Log::setEcho(true);
    EXPECT_FALSE(script.has_value());
    EXPECT_TRUE(log.contains(file + ": " + c.error))
        << (log.errors().empty() ? "" : log.errors()[0]);
  }
}

// A script survives toJson/read and save/load alike, and a document survives read/toJson.
TEST_F(InputTest, AScriptRoundTripsThroughJsonAndThroughText) {
  // Builds a script with values that are easy to lose in text: fractional and huge times, a
  // negative coordinate, a playfield point, and two keys that share the time 3.
  auto script = [](InputScript::Clock clock, int width, int height) {
    InputScript s;
    s.clock = clock;
    s.screenWidth = width;
    s.screenHeight = height;
    s.press(0, {10, 20}).dragTo(2.5, {1.5f, -2}, true).release(3).keyDown(3, ' ');
    s.keyUp(1e20, ' ').moveTo(1.8446744073709552e19, {0, 0});  // 2^64: past uint64
    return s;
  };
  const std::vector<InputScript> cases = {
      script(InputScript::Clock::Frames, 720, 1280),
      script(InputScript::Clock::Frames, 0, 0),
      script(InputScript::Clock::Seconds, 1, 100000),
  };
  const testsupport::TempDir folder("replay");
  const std::string file = (folder / "round-trip.json").string();
  for (const InputScript& s : cases) {
    SCOPED_TRACE(s.toJson().dump());
    // Stands in for a file: the context gives reading a name to report faults under.
    engine::ReadContext ctx("script", nullptr);
    const auto viaJson = InputScript::read(s.toJson(), ctx);
    ASSERT_TRUE(s.save(file));
    const auto viaText = InputScript::load(file);
    for (const auto& back : {viaJson, viaText}) {
      ASSERT_TRUE(back.has_value());
      EXPECT_EQ(back->screenWidth, s.screenWidth);
      EXPECT_EQ(back->screenHeight, s.screenHeight);
      // Stops the test on a different length, since the loop below indexes both lists by the same
      // count.
      ASSERT_EQ(back->keys().size(), s.keys().size());
      for (std::size_t i = 0; i < s.keys().size(); ++i)
        EXPECT_EQ(back->keys()[i].at, s.keys()[i].at);
      EXPECT_EQ(back->toJson(), s.toJson());
    }
  }
  const auto doc = nlohmann::json::parse(
      R"({"clock": "frames", "screen": [720, 1280], "keys": [{"at": 0, "position": [1.5, 2],)"
      R"( "press": true}, {"at": 7, "world": true, "glide": true, "position": [0, 0]},)"
      R"( {"at": 1e+20, "keyDown": "Space"}]})");
  engine::ReadContext ctx("script", nullptr);
  const auto read = InputScript::read(doc, ctx);
  ASSERT_TRUE(read.has_value());
  // The JSON library compares numbers by value and ignores member order, so 7 and 7.0 count as the
  // same here, while a field added or dropped does not.
  EXPECT_EQ(read->toJson(), doc);
}

TEST(KeyNames, NamesReadBackAsTheKeysTheyName) {
  struct Case {
    const char* name;
    engine::KeyCode key;
    const char* written;  // the name a script writes for the key
  };
  const Case cases[] = {
      {"Space", ' ', "Space"},
      {"space", ' ', "Space"},
      {"a", 'a', "A"},
      {"A", 'a', "A"},
      {"7", '7', "7"},
      {"\\", '\\', "\\"},
      {"Escape", 27, "Escape"},
      {"Return", '\r', "Return"},
      {"Backspace", '\b', "Backspace"},
      {"Left Shift", (1 << 30) | 225, "Left Shift"},
      {"keypad enter", (1 << 30) | 88, "Keypad Enter"},
      {"F12", (1 << 30) | 69, "F12"},
      {"\xc3\xa9", 0xe9, "\xc3\xa9"},            // a key of its own on some layouts
      {"\xe2\x82\xac", 0x20ac, "\xe2\x82\xac"},  // three bytes of UTF-8
  };
  // Names are read without regard to case but written in one form, so "a" and "A" both give 'a',
  // which is written "A". Codes with bit 30 set stand for a key position, the others for a
  // character.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(InputScript::keyFromName(c.name), c.key);
    EXPECT_EQ(InputScript::keyName(c.key), c.written);
  }
  // The broken byte strings are a lead byte with nothing after it, a whole character with a letter
  // too many, and an overlong form that UTF-8 forbids.
  for (const char* unknown : {"", "Enter", "NoSuchKey", "\xc3", "\xc3\xa9x", "\xc0\x80"})
    EXPECT_FALSE(InputScript::keyFromName(unknown).has_value()) << unknown;
  EXPECT_EQ(InputScript::keyName((1 << 30) | 300), "");  // a position without a name

  // Whatever has a name is read back as a key of that name.
  for (engine::KeyCode position = 0; position < 512; ++position) {
    const std::string name = InputScript::keyName((1 << 30) | position);
    if (name.empty()) continue;
    const auto key = InputScript::keyFromName(name);
    ASSERT_TRUE(key.has_value()) << name;
    // Compares names and not codes, so two positions that share a name still pass.
    EXPECT_EQ(InputScript::keyName(*key), name);
  }
}

// Writes the pointer events it receives to a list shared by several objects, which shows both who
// was hit and in what order. The list is borrowed and must be set before the first event, as both
// handlers write through the pointer.
class Touchable : public engine::Component {
 public:
  std::vector<std::string>* log = nullptr;
  void onPointerDown() override { log->push_back(sceneObject().name() + " down"); }
  void onPointerUp() override { log->push_back(sceneObject().name() + " up"); }
};

TEST_F(InputTest, PointerEventsGoToTheColliderUnderThePointerAndUpToTheSameObject) {
  camera(false);
  std::vector<std::string> log;
  engine::SceneObject& button = scene.createObject("Button");
  button.transform().setPosition({2, 2, 0});
  button.addComponent<engine::physics2d::CircleCollider2D>().setRadius(1);
  button.addComponent<Touchable>().log = &log;
  // A 3D crate stands on the playfield at the origin, nearer the camera than the floor.
  engine::SceneObject& crate = scene.createObject("Crate");
  crate.transform().setPosition({0, 0, -1});
  // Depth 2 around z = -1 reaches from -2 to 0, so the ray through the origin's pixel meets the
  // crate before the circle at z = 0.
  crate.addComponent<engine::physics3d::BoxCollider3D>().size = {1, 1, 2};
  crate.addComponent<Touchable>().log = &log;
  engine::SceneObject& under = scene.createObject("Under");
  under.addComponent<engine::physics2d::CircleCollider2D>().setRadius(0.5f);
  under.addComponent<Touchable>().log = &log;

  // Turns a playfield point into the pixel that shows it. The script stores pixels, so this holds
  // as long as the camera does not move.
  auto pixelOf = [&](Vec2 world) {
    engine::Vec3 s = engine::Camera::main()->worldToScreenPoint({world.x, world.y, 0});
    return Vec2{s.x, s.y};
  };
  InputScript script;
  script.press(0, pixelOf({2, 2})).moveTo(1, pixelOf({-3, -3})).release(2);  // up elsewhere
  script.press(3, pixelOf({0, 0})).release(4);   // the crate hides the circle below it
  script.press(5, pixelOf({-3, 3})).release(6);  // nothing there
  input.play(script);
  // Runs frames 0 to 6, just enough to reach the last release.
  edges(7);
  // The exact list also proves what did not happen: no "Under" entry, and nothing from the press
  // at -3,3.
  EXPECT_EQ(log, (Lines{"Button down", "Button up", "Crate down", "Crate up"}));
}

}  // namespace
