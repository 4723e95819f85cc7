// The content reader: scene, template and asset files in, objects with their fields, references
// and event calls out; every bad input reported as "file: path: what was expected".

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset_database.hpp"
#include "engine/assets/content.hpp"
#include "engine/assets/reflect.hpp"
#include "engine/assets/scene_reader.hpp"
#include "engine/assets/template.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "support/temp_dir.hpp"

namespace reader_test {
// Writes small content folders, loads them through a real Application and compares the objects and
// captured error lines with exact expectations. The types registered first give the reader fields,
// references and methods to fill and call, and some record what they saw when they were created.
// Tests that play content write their files, call start() to write the build list and install it,
// then load a scene before using the accessors, which look into the active scene. The last two
// tests skip start() and run the content checker over a whole folder of mistakes.
enum class Mood { Calm, Angry, Sleepy };
}  // namespace reader_test

// Files may write either the name or the number: "Angry" and 2 (Sleepy) are both read, while 7 is
// refused because no entry has that value. Error lines list these names as the choices.
ENGINE_ENUM_NAMES(reader_test::Mood, {"Calm", reader_test::Mood::Calm},
                  {"Angry", reader_test::Mood::Angry}, {"Sleepy", reader_test::Mood::Sleepy});

namespace reader_test {

using engine::Ref;
using engine::SceneObject;

// An asset that counts its loads and can be called from events.
class Tally : public engine::Asset {
 public:
  int value = 0;
  // Lets one asset file name another, which the reload test uses to build the chain a, c, d out of
  // files that did not exist at the first load.
  Ref<Tally> next;
  // Left out of reflect(), so no file can set it and a reload does not put it back to 0. A count
  // of 2 therefore means the same object was loaded a second time.
  int loads = 0;

  void onLoad() override { ++loads; }
  // Adds instead of assigning, so the result shows both the loaded value and the call: 7 from the
  // file plus 10 gives 17.
  void Add(int n) { value += n; }

  static void reflect(engine::TypeInfo<Tally>& t) {
    t.field("value", &Tally::value).field("next", &Tally::next).method("Add", &Tally::Add);
  }
};

// The target of authored calls: one method per argument kind.
class Dummy : public engine::Component {
 public:
  int hits = 0;
  // This and the two fields below are not reflected, so a value other than the default can only
  // have come through an authored method call.
  std::string said;
  float size = 1;
  Ref<Tally> used;

  void Hit() { ++hits; }
  void HitBy(int n) { hits += n; }
  void Say(std::string text) { said = std::move(text); }
  void Grow(float to) { size = to; }
  // Takes a raw pointer, the argument kind for which a file writes an asset path; a scene object
  // given here is reported as "expected Tally".
  void Use(Tally* tally) { used = tally; }

  static void reflect(engine::TypeInfo<Dummy>& t) {
    t.field("hits", &Dummy::hits)
        .method("Hit", &Dummy::Hit)
        .method("HitBy", &Dummy::HitBy)
        .method("Say", &Dummy::Say)
        .method("Grow", &Dummy::Grow)
        .method("Use", &Dummy::Use);
  }
};

// Checks what it was given as it is made, as game components do; its complaint spans two lines.
class Fussy : public engine::Component {
 public:
  Ref<Dummy> target;
  void onCreate() override {
    // The newline inside the message matters: the checker test expects the two halves joined as
    // "no target | so no hits", with the name of the content file in front.
    if (!target)
      engine::Log::error("Fussy on \"" + sceneObject().name() + "\": no target\nso no hits");
  }
  static void reflect(engine::TypeInfo<Fussy>& t) { t.field("target", &Fussy::target); }
};

// A struct nested in a component, read key by key: {"hp": 3, "home": ...} sets those two and
// leaves armor at 0.5. The reference inside it is resolved like one written directly on the
// component.
struct Stats {
  int hp = 10;
  float armor = 0.5f;
  Ref<SceneObject> home;

  static void reflect(engine::TypeInfo<Stats>& t) {
    t.field("hp", &Stats::hp).field("armor", &Stats::armor).field("home", &Stats::home);
  }
};

// A field of every kind, each with a default that no test file writes.
class Gadget : public engine::Component {
 public:
  // A default other than 0 tells a field that was left alone from one that was cleared: after the
  // rejected 3000000000 this must still be 1.
  int i = 1;
  float f = 2;
  bool b = false;
  std::string s = "default";
  Mood mood = Mood::Calm;
  Mood moodByNumber = Mood::Calm;
  std::uint8_t small = 7;
  std::int64_t big = 0;
  engine::Vec2 v2;
  // Three different defaults show which parts a file wrote: {"x": 4, "y": 5} must give 4, 5, 3.
  engine::Vec3 v3{1, 2, 3};
  engine::Color color;
  engine::Color tint;
  engine::Curve curve;
  Ref<Dummy> target;
  Ref<SceneObject> object;
  Ref<Tally> tally;
  std::vector<Ref<Dummy>> targets;
  // std::vector<bool> packs its elements into bits and hands out proxies instead of bool&, so code
  // that reads each element through a reference does not work for it. That makes it a case apart
  // from other vectors.
  std::vector<bool> flags;
  Stats stats;
  // Takes no argument, so a call to a method that needs one must carry its own in the file;
  // onScore below can pass its int along instead.
  engine::AuthoredEvent<> onFire;
  engine::AuthoredEvent<int> onScore;

  // What onCreate found: every field and reference must already be in place.
  bool created = false;
  // The -1 means that no target was set when onCreate ran, which a real count of 0 could not be
  // told from.
  int targetHitsAtCreate = -1;
  int tallyAtCreate = -1;
  std::string objectAtCreate;

  // Copies values out of the referenced objects at this very moment. Looking at the references
  // after the load would not do, since they could have been filled in too late and still look
  // right by then.
  void onCreate() override {
    created = true;
    if (target) targetHitsAtCreate = target->hits;
    if (tally) tallyAtCreate = tally->value;
    if (object) objectAtCreate = object->name();
  }

  // The quoted names are the JSON keys, and the member types decide what each key accepts. The
  // fields that record onCreate are left out, so a file cannot forge them.
  static void reflect(engine::TypeInfo<Gadget>& t) {
    t.field("i", &Gadget::i)
        .field("f", &Gadget::f)
        .field("b", &Gadget::b)
        .field("s", &Gadget::s)
        .field("mood", &Gadget::mood)
        .field("moodByNumber", &Gadget::moodByNumber)
        .field("small", &Gadget::small)
        .field("big", &Gadget::big)
        .field("v2", &Gadget::v2)
        .field("v3", &Gadget::v3)
        .field("color", &Gadget::color)
        .field("tint", &Gadget::tint)
        .field("curve", &Gadget::curve)
        .field("target", &Gadget::target)
        .field("object", &Gadget::object)
        .field("tally", &Gadget::tally)
        .field("targets", &Gadget::targets)
        .field("flags", &Gadget::flags)
        .field("stats", &Gadget::stats)
        .field("onFire", &Gadget::onFire)
        .field("onScore", &Gadget::onScore);
  }
};

}  // namespace reader_test

// The quoted name is what a file writes under "type" and what error lines print. Without the
// entry, the same file would report an unknown component type or asset type.
ENGINE_REGISTER(reader_test::Tally, "Tally");
ENGINE_REGISTER(reader_test::Dummy, "Dummy");
ENGINE_REGISTER(reader_test::Gadget, "Gadget");
ENGINE_REGISTER(reader_test::Fussy, "Fussy");

namespace reader_test {
namespace {

namespace fs = std::filesystem;
using engine::Application;
using engine::Scene;
using Lines = std::vector<std::string>;

// A content folder of its own per test, and an application reading from it.
class Reader : public ::testing::Test {
 public:
  void SetUp() override {
    engine::Log::setEcho(false);
    // The base for the instance tests. Part's Gadget points at id 1, its own root, so every placed
    // copy must resolve that id to the Thing of the same copy and not to one shared object.
    write("prefabs/thing.prefab.json", R"({"objects": [
      {"id": 1, "name": "Thing", "transform": {"position": [0, 1, 0]},
       "components": [{"type": "Dummy", "hits": 1}]},
      {"id": 2, "name": "Part", "parent": 1, "transform": {"position": [1, 0, 0]},
       "components": [{"type": "Gadget", "s": "from template", "i": 3, "object": {"object": 1}}]}
    ]})");
    write("assets/tallies/a.json", R"({"type": "Tally", "value": 5})");
    // Names the first tally, so loading b also loads a. The values 5 and 7 differ so that a
    // mixed-up reference shows.
    write("assets/tallies/b.json", R"({"type": "Tally", "value": 7, "next": "assets/tallies/a"})");
  }

  // Destroys the application while the content folder object is still alive. Tests that loop over
  // cases have already reset it by now, and resetting an empty pointer does nothing.
  void TearDown() override { app_.reset(); }

  void write(const std::string& rel, const std::string& text) { folder_.write(rel, text); }
  void writeScene(const std::string& name, const std::string& text) {
    write("scenes/" + name + ".scene.json", text);
  }

  // Starts the application with `scenes` as the build list.
  Application& start(const std::vector<std::string>& scenes) {
    // Joins the names into a JSON array body: {"good", "broken"} becomes "good", "broken" with the
    // quotes included. Names are pasted in unescaped, so they must not contain quotes or
    // backslashes.
    std::string list;
    for (const auto& s : scenes) list += (list.empty() ? "\"" : ", \"") + s + "\"";
    write("build.json", "{\"scenes\": [" + list + "]}");
    // The right side is built before the old pointer is released, so two applications would
    // overlap if one were still held. Loops that start several therefore reset app_ at the end of
    // each pass.
    app_ = std::make_unique<Application>(config());
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and this function
    // has to return a reference.
    EXPECT_TRUE(engine::installContent(*app_));
    return *app_;
  }

  // (Not a designated initializer: -Wextra wants every member named then.)
  engine::ApplicationConfig config() const {
    engine::ApplicationConfig c;
    c.contentDir = content_.string();
    return c;
  }
  engine::AssetDatabase& assets() { return app_->subsystem<engine::AssetDatabase>(); }
  // Dereferences without a check, so start() and a successful load must come first. That is why
  // the tests guard the load with ASSERT_TRUE.
  Scene& active() { return *app_->scenes().activeScene(); }
  SceneObject& object(const std::string& name) {
    // The second argument extends the search to inactive objects; without it "Base", which is
    // written with "active": false, would not be found.
    SceneObject* o = active().findObject(name, true);
    // Throwing lets a test ask whether an object exists with EXPECT_NO_THROW, and a missing one
    // ends the test with its name instead of a null dereference.
    if (!o) throw std::runtime_error("no object " + name);
    return *o;
  }
  template <class T>
  T& component(const std::string& name) {
    T* c = object(name).getComponent<T>();
    if (!c) throw std::runtime_error("no such component on " + name);
    return *c;
  }

  const testsupport::TempContent folder_{"assets"};
  const fs::path content_ = folder_.path();
  std::unique_ptr<Application> app_;
};

TEST_F(Reader, EveryFieldKindIsRead) {
  // Gizmo stands first and refers to ids 1, 2 and 3, which come after it, also as its parent. The
  // load can therefore only succeed if ids are resolved once the whole list is known.
  writeScene("kinds", R"({"objects": [
    {"id": 10, "name": "Gizmo", "tag": "Player", "layer": "UI", "parent": 2,
     "transform": {"position": [1, 2, 3], "rotation": [0, 0, 90], "scale": [2, 3]},
     "components": [{"type": "Gadget", "i": -7, "f": 2.5, "b": true, "s": "hello",
       "mood": "Angry", "moodByNumber": 2, "small": 255, "big": 9223372036854775807,
       "v2": [1, 2], "v3": {"x": 4, "y": 5}, "color": "#ff000080", "tint": [0, 0.5, 1],
       "curve": [[0, 0], [1, 10, 0, 0]],
       "target": {"object": 1}, "object": {"object": 2}, "tally": "assets/tallies/a",
       "targets": [{"object": 1, "component": "Dummy"}, null, {"object": 3}],
       "flags": [true, false, true], "stats": {"hp": 3, "home": {"object": 2}}}]},
    {"id": 1, "name": "Target", "components": [{"type": "Dummy", "hits": 4}]},
    {"id": 2, "name": "Base", "layer": 3, "active": false, "transform": {"scale": 2}},
    {"id": 3, "name": "Other", "components": [{"type": "Dummy", "enabled": false}]}
  ]})");
  // Declared after the files are written and before start(), so that complaints from installing
  // the content count as well as those from loading the scene.
  engine::LogCapture log;
  Application& app = start({"kinds"});
  ASSERT_TRUE(app.scenes().loadScene("kinds"));
  EXPECT_EQ(log.errors(), Lines{});

  SceneObject& gizmo = object("Gizmo");
  EXPECT_EQ(gizmo.tag(), "Player");
  // The file says "UI", and that name stands for layer number 5; Base below writes its layer as
  // the plain number 3.
  EXPECT_EQ(gizmo.layer(), 5);
  EXPECT_EQ(gizmo.transform().parent(), &object("Base").transform());
  EXPECT_EQ(gizmo.transform().localPosition(), (engine::Vec3{1, 2, 3}));
  // The angles pass through a quaternion and back, so 90 comes out with rounding error and is
  // compared within a tolerance, while position and scale are compared exactly.
  EXPECT_NEAR(gizmo.transform().localEulerAngles().z, 90, 1e-3);
  EXPECT_EQ(gizmo.transform().localScale(), (engine::Vec3{2, 3, 1}));  // z kept
  // A single number scales all three axes, whereas the two numbers on Gizmo set x and y only.
  EXPECT_EQ(object("Base").transform().localScale(), (engine::Vec3{2, 2, 2}));
  EXPECT_EQ(object("Base").layer(), 3);
  EXPECT_FALSE(object("Base").activeSelf());
  EXPECT_FALSE(component<Dummy>("Other").enabled());

  const Gadget& g = component<Gadget>("Gizmo");
  EXPECT_EQ(g.i, -7);
  EXPECT_EQ(g.f, 2.5f);
  EXPECT_TRUE(g.b);
  EXPECT_EQ(g.s, "hello");
  EXPECT_EQ(g.mood, Mood::Angry);
  EXPECT_EQ(g.moodByNumber, Mood::Sleepy);
  EXPECT_EQ(g.small, 255);
  // The largest int64 has to be read as an integer. Passing it through a double would round it up
  // to 9223372036854775808, which no longer fits.
  EXPECT_EQ(g.big, INT64_MAX);
  EXPECT_EQ(g.v2, (engine::Vec2{1, 2}));
  EXPECT_EQ(g.v3, (engine::Vec3{4, 5, 3}));  // z not written: the default stays
  // The last two hex digits are alpha: 80 is 128, hence 128/255. The array form on the next line
  // has only three numbers and gets an alpha of 1.
  EXPECT_EQ(g.color, (engine::Color{1, 0, 0, 128 / 255.f}));
  EXPECT_EQ(g.tint, (engine::Color{0, 0.5f, 1, 1}));
  ASSERT_EQ(g.curve.keys.size(), 2u);
  // Keys may have two or four numbers. At time 1 the curve sits exactly on its second key, so the
  // tangents play no part and the value is that key's 10.
  EXPECT_NEAR(g.curve.evaluate(1), 10, 1e-5);
  EXPECT_EQ(g.target.get(), &component<Dummy>("Target"));
  EXPECT_EQ(g.object.get(), &object("Base"));
  // Compares pointers, not contents: the reference in the scene and a later load by path must give
  // the same asset object.
  EXPECT_EQ(g.tally.get(), assets().load("assets/tallies/a"));
  // The null in the file keeps its slot, so there are three entries and the last one stays at
  // index 2. The first entry names its component and the third leaves it to the type of the field.
  ASSERT_EQ(g.targets.size(), 3u);
  EXPECT_EQ(g.targets[0].get(), &component<Dummy>("Target"));
  EXPECT_EQ(g.targets[1].get(), nullptr);
  EXPECT_EQ(g.targets[2].get(), &component<Dummy>("Other"));
  EXPECT_EQ(g.flags, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(g.stats.hp, 3);
  EXPECT_EQ(g.stats.armor, 0.5f);
  EXPECT_EQ(g.stats.home.get(), &object("Base"));
}

TEST_F(Reader, FieldsAndReferencesAreInPlaceBeforeAnyOnCreate) {
  // The gadget comes first in the file and points at objects read after it.
  writeScene("early", R"({"objects": [
    {"id": 1, "name": "Early", "components": [{"type": "Gadget", "target": {"object": 2},
     "object": {"object": 3}, "tally": "assets/tallies/b"}]},
    {"id": 2, "name": "Target", "components": [{"type": "Dummy", "hits": 4}]},
    {"id": 3, "name": "Late"}
  ]})");
  Application& app = start({"early"});
  ASSERT_TRUE(app.scenes().loadScene("early"));
  const Gadget& g = component<Gadget>("Early");
  EXPECT_TRUE(g.created);
  // Target's hits of 4 come from an object later in the file, so the fields of every object must
  // have been read before the first onCreate ran.
  EXPECT_EQ(g.targetHitsAtCreate, 4);
  EXPECT_EQ(g.tallyAtCreate, 7);
  EXPECT_EQ(g.objectAtCreate, "Late");

  // The same holds for a template placed while the game runs.
  auto* thing = assets().load<engine::Template>("prefabs/thing");
  ASSERT_NE(thing, nullptr);
  SceneObject* copy = engine::instantiateInto(active(), *thing);
  ASSERT_NE(copy, nullptr);
  // Part is the only child of the template's root, so index 0 finds it whatever it is called.
  const Gadget* part = copy->transform().child(0).sceneObject().getComponent<Gadget>();
  ASSERT_NE(part, nullptr);
  EXPECT_TRUE(part->created);
  // Part was created with its reference to the root already pointing at the copy, and the root
  // already had its name.
  EXPECT_EQ(part->objectAtCreate, "Thing");
}

// Each bad input gives one error line, leaves the bad value at its default and lets the rest of
// the file load: the gadget's other fields, and the object after it with its reference.
TEST_F(Reader, BadInputsAreReportedAndTheRestLoads) {
  struct Case {
    const char* what;
    std::string objects;  // entries placed at objects[2]...
    std::string error;    // after "content/scenes/bad.scene.json: "
    // Empty by default; an empty std::function tests as false, so cases without an extra check
    // skip the call at the end of the loop.
    std::function<void(Reader&)> check = {};
  };
  // A gadget on "Bad" whose other field must still be read.
  auto gadget = [](const std::string& fields) {
    // The good "s" shares the component with the bad field, so finding "kept" afterwards proves
    // that one rejected value does not drop its neighbours.
    return R"({"id": 10, "name": "Bad", "components": [{"type": "Gadget", "s": "kept", )" + fields +
           "}]}";
  };
  auto call = [](const std::string& rest) {
    return R"("onFire": [{"target": {"object": 1, "component": "Dummy"}, )" + rest + "}]";
  };
  // Two good objects stand ahead of each case in the scene, which puts the first bad entry at
  // objects[2].
  const std::string at = "objects[2].components[0].";
  const std::string dummyMethod = R"(method "HitBy" of the Dummy of "Target")";
  // The return type is spelled out because a lambda returning a plain deduced type would copy the
  // Gadget, and the checks would then look at a copy instead of the loaded component.
  auto bad = [](Reader& r) -> Gadget& { return r.component<Gadget>("Bad"); };
  // Several numbers sit just past a limit, or fit only when cut. 256 is one over a byte,
  // 9223372036854775808 one over an int64, 4294967296 would become 0 in 32 bits, and 4294967299
  // would become the valid layer 3.
  const std::vector<Case> cases = {
      {"a string for a number", gadget(R"("f": "fast")"),
       at + R"(f: expected a number, got "fast")", [&](Reader& r) { EXPECT_EQ(bad(r).f, 2); }},
      {"a number for a bool", gadget(R"("b": 1)"), at + "b: expected true or false, got 1"},
      {"an int out of range", gadget(R"("i": 3000000000)"),
       at + "i: expected an integer from -2147483648 to 2147483647, got 3000000000",
       [&](Reader& r) { EXPECT_EQ(bad(r).i, 1); }},
      {"a byte out of range", gadget(R"("small": 256)"),
       at + "small: expected an integer from 0 to 255, got 256"},
      {"an int64 just out of range", gadget(R"("big": 9223372036854775808)"),
       at + "big: expected an integer from -9223372036854775808 to 9223372036854775807, got "
            "9223372036854775808",
       [&](Reader& r) { EXPECT_EQ(bad(r).big, 0); }},
      {"a fraction for an int", gadget(R"("i": 2.5)"), at + "i: expected an integer, got 2.5"},
      {"a float out of range", gadget(R"("f": 1e300)"),
       at + "f: expected a number within the range of a float, got 1e+300"},
      {"an unknown field", gadget(R"("speeed": 1)"), at + "speeed: unknown field of Gadget"},
      {"an unknown enum name", gadget(R"("mood": "Happy")"),
       at + R"(mood: expected one of Calm, Angry, Sleepy, got "Happy")"},
      {"an enum number without a name", gadget(R"("mood": 7)"),
       at + "mood: expected one of Calm, Angry, Sleepy, got 7"},
      {"a bad colour", gadget(R"("color": "#12345")"),
       at + R"(color: expected a colour "#rrggbb" or "#rrggbbaa", got "#12345")"},
      {"a vector of one number", gadget(R"("v3": [1])"),
       at + "v3: expected a vector [x, y, z], got [1]",
       [&](Reader& r) {
         EXPECT_EQ(bad(r).v3, (engine::Vec3{1, 2, 3}));
       }},
      {"a vector with a string", gadget(R"("v2": [1, "y"])"),
       at + R"(v2: expected a 2D vector [x, y], got [1,"y"])"},
      {"a curve key too short", gadget(R"("curve": [[0, 1], [2]])"),
       at + "curve[1]: expected a key [time, value, in, out], got [2]",
       [&](Reader& r) { EXPECT_TRUE(bad(r).curve.keys.empty()); }},
      {"a reference to a missing id", gadget(R"("target": {"object": 99})"),
       at + "target: no object with id 99 in this file"},
      {"a reference to an object without the component", gadget(R"("target": {"object": 2})"),
       at + R"(target: object "Plain" has no Dummy component)"},
      {"a reference naming an unknown component type",
       gadget(R"("target": {"object": 1, "component": "Nope"})"),
       at + R"(target: unknown component type "Nope")"},
      {"a missing asset", gadget(R"("tally": "assets/nope")"),
       at + R"(tally: no asset "assets/nope" under the content folder)"},
      {"an asset of another type", gadget(R"("tally": "prefabs/thing")"),
       at + R"(tally: expected Tally, got the template "thing")"},
      {"a reference of the wrong shape", gadget(R"("object": [2])"),
       at + R"(object: expected an asset path or {"object": id}, got [2])"},
      {"a call to an unknown method", gadget(call(R"("method": "Explode")")),
       at + R"(onFire[0].method: no method "Explode" on the Dummy of "Target")"},
      {"a call with the wrong argument kind",
       gadget(call(R"("method": "HitBy", "argument": "lots")")),
       at + "onFire[0].argument: expected an integer for " + dummyMethod + R"(, got "lots")"},
      {"a call with an object of the wrong type",
       gadget(call(R"("method": "Use", "argument": {"object": 2})")),
       at + R"(onFire[0].argument: expected Tally for method "Use" of the Dummy of "Target", got )"
            R"(the scene object "Plain")"},
      {"a call that needs an argument", gadget(call(R"("method": "HitBy")")),
       at + "onFire[0].method: " + dummyMethod +
           R"( takes an integer: give the call an "argument")"},
      {"a call with an argument out of range",
       gadget(call(R"("method": "HitBy", "argument": 4294967296)")),
       at + "onFire[0].argument: expected an integer from -2147483648 to 2147483647 for " +
           dummyMethod + ", got 4294967296"},
      {"an unknown component type",
       R"({"id": 10, "name": "Bad",
           "components": [{"type": "Nope"}, {"type": "Gadget", "s": "kept"}]})",
       "objects[2].components[0].type: unknown component type \"Nope\""},
      {"an entry that is not an object", "5",
       R"(objects[2]: expected an object {"id", "name", "components", ...}, got 5)"},
      {"an unknown key of an object", R"({"id": 10, "nmae": "x"})",
       "objects[2].nmae: unknown key of an object"},
      {"a duplicated id", R"({"id": 1, "name": "Twin"})", "objects[2].id: the id 1 is used twice",
       [](Reader& r) { EXPECT_NO_THROW(r.object("Twin")); }},
      {"a parent that does not exist", R"({"id": 10, "name": "Orphan", "parent": 77})",
       "objects[2].parent: no parent object with id 77 in this file",
       [](Reader& r) { EXPECT_EQ(r.object("Orphan").transform().parent(), nullptr); }},
      {"an object its own parent", R"({"id": 10, "name": "Self", "parent": 10})",
       "objects[2].parent: an object cannot be its own parent"},
      {"a parent cycle",
       R"({"id": 10, "name": "Hen", "parent": 11}, {"id": 11, "name": "Egg", "parent": 10})",
       "objects[3].parent: the parent 10 lies inside this object",
       [](Reader& r) {
         // Parents are attached in file order. Hen goes under Egg first, so it is Egg's request to
         // go under Hen that would close the ring; that one is refused at objects[3], and Egg
         // stays a root.
         EXPECT_EQ(r.object("Hen").transform().parent(), &r.object("Egg").transform());
         EXPECT_EQ(r.object("Egg").transform().parent(), nullptr);
       }},
      {"a layer number that only fits when cut to 32 bits", R"({"id": 10, "layer": 4294967299})",
       "objects[2].layer: expected a layer name or a number 0..31, got 4294967299"},
      {"a missing template", R"({"id": 10, "template": "prefabs/nope"})",
       R"(objects[2].template: no asset "prefabs/nope" under the content folder)"},
      {"a bad header on a template instance",
       R"({"id": 10, "template": "prefabs/thing", "name": 5})",
       "objects[2].name: expected a string, got 5",
       [](Reader& r) { EXPECT_NO_THROW(r.object("Thing")); }},
      {"an override of an object the template lacks",
       R"({"id": 10, "template": "prefabs/thing", "overrides": [{"target": 9, "name": "x"}]})",
       "objects[2].overrides[0].target: expected the id of an object of the template, got 9"},
      {"a field overridden twice",
       R"({"id": 10, "template": "prefabs/thing", "overrides": [
           {"target": 2, "component": "Gadget", "fields": {"targets": [{"object": 1}]}},
           {"target": 2, "component": "Gadget",
            "fields": {"targets": [{"object": 1}, {"object": 1}]}}]})",
       "objects[2].overrides[1].fields.targets: this field of Gadget is already overridden in this "
       "instance",
       [](Reader& r) { EXPECT_EQ(r.component<Gadget>("Part").targets.size(), 1u); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The case's text is spliced between the fixed objects. It may hold more than one entry, as
    // the parent cycle does, so Survivor's index varies and it is looked up by name.
    writeScene("bad", R"({"objects": [
      {"id": 1, "name": "Target", "components": [{"type": "Dummy"}]},
      {"id": 2, "name": "Plain"},
      )" + c.objects + R"(,
      {"id": 100, "name": "Survivor",
       "components": [{"type": "Gadget", "i": 42, "target": {"object": 1}}]}
    ]})");
    engine::LogCapture log;
    start({"bad"});
    // A bad value is reported but does not fail the load, so this must return true for every case
    // in the table.
    ASSERT_TRUE(app_->scenes().loadScene("bad"));
    // Compares the whole list, so a second line caused by the same mistake fails the case just as
    // a missing one does.
    EXPECT_EQ(log.errors(), Lines{"content/scenes/bad.scene.json: " + c.error});
    // Not every case makes an object called "Bad" with a Gadget: some make a Twin or an Orphan,
    // and one entry is just the number 5. Hence the lookup may come back null here without being a
    // failure.
    if (SceneObject* o = active().findObject("Bad", true))
      if (Gadget* g = o->getComponent<Gadget>()) {
        EXPECT_EQ(g->s, "kept");
      }
    // Survivor is read after the bad entry and points back at an object before it, so its 42 and
    // its reference show that both reading and resolving went on past the mistake.
    const Gadget& survivor = component<Gadget>("Survivor");
    EXPECT_EQ(survivor.i, 42);
    EXPECT_EQ(survivor.target.get(), &component<Dummy>("Target"));
    if (c.check) c.check(*this);
    // Ends this application before the next pass rewrites bad.scene.json and starts another one.
    app_.reset();
  }
}

TEST_F(Reader, AFileThatIsNotJsonFailsItsLoadAndNothingChanges) {
  struct Case {
    std::string text;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"{\"objects\": [\n  {\"id\": 1,, \"name\": \"x\"}\n]}",
       "content/scenes/broken.scene.json: not valid JSON at line 2, column 12: syntax error while "
       "parsing object key - unexpected ','; expected string literal"},
      {"{\"objects\": [\n  {\"id\": 1e400}]}",
       "content/scenes/broken.scene.json: not valid JSON at line 2, column 10: number overflow "
       "parsing '1e400'"},
      {"",
       "content/scenes/broken.scene.json: not valid JSON at line 1, column 1: syntax error "
       "while parsing value - unexpected end of input; expected '[', '{', or a literal"},
  };
  writeScene("good", R"({"objects": [{"name": "Still here"}]})");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    writeScene("broken", c.text);
    start({"good", "broken"});
    ASSERT_TRUE(app_->scenes().loadScene("good"));
    // Created once the good scene is up, so that the list holds only what the failed load says.
    engine::LogCapture log;
    EXPECT_FALSE(app_->scenes().loadScene("broken"));
    EXPECT_EQ(log.errors(), Lines{c.error});
    // The broken file must be refused before the running scene is given up; otherwise a failed
    // load would leave the game with nothing active.
    EXPECT_EQ(active().name(), "good");
    EXPECT_NO_THROW(object("Still here"));
    app_.reset();
  }
}

// A value nested this deep would run every recursive walk of it (a copy, an error line) off the
// stack; the parse refuses it with the path of the first value past the limit.
TEST_F(Reader, NestingPastTheLimitIsRefusedWithTheFileAndThePath) {
  // nest(3) is "[[[]]]": each array holds just the next one, and the innermost is empty.
  auto nest = [](std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  // Spells the path down through such arrays: indices(2) is "[0][0]".
  auto indices = [](std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) out += "[0]";
    return out;
  };
  const std::string tooDeep = ": nested more than 64 levels deep";
  struct Case {
    std::string file, text, error;
  };
  // The limit counts every object and array from the root of the file, and the path names the
  // value at level 65. A bare array reaches it after 64 indices. For "targets" the root, objects,
  // objects[0], components, components[0] and targets itself use six levels, so 59 indices remain;
  // "name" and "property" sit at level 4, which leaves 61. Exactly 64 levels still parse, and that
  // case fails on its shape instead, with the value cut to 57 characters and three dots.
  const std::vector<Case> cases = {
      // The whole scene is one deep array: it used to be copied into its own error line.
      {"scenes/deep.scene.json", nest(150000),
       "content/scenes/deep.scene.json: " + indices(64) + tooDeep},
      {"scenes/deep.scene.json", nest(64),
       "content/scenes/deep.scene.json: expected {\"objects\": [...]}, got " +
           std::string(57, '[') + "..."},
      {"scenes/deep.scene.json",
       R"({"objects": [{"name": "A", "components": [{"type": "Gadget", "targets": )" +
           nest(100000) + "}]}]}",
       "content/scenes/deep.scene.json: objects[0].components[0].targets" + indices(59) + tooDeep},
      // Read lazily, when a scene instantiates it.
      {"prefabs/deep.prefab.json", R"({"objects": [{"name": )" + nest(200) + "}]}",
       "content/prefabs/deep.prefab.json: objects[0].name" + indices(61) + tooDeep},
      {"assets/anim/deep.json",
       R"({"type": "AnimationClip", "curves": [{"property": )" + nest(150000) + "}]}",
       "content/assets/anim/deep.json: curves[0].property" + indices(61) + tooDeep},
      {"assets/anim/deep.json",
       R"({"type": "AnimatorController", "parameters": [{"name": )" + nest(150000) + "}]}",
       "content/assets/anim/deep.json: parameters[0].name" + indices(61) + tooDeep},
  };
  // Templates are read when something places them, so a scene that does so is needed to bring the
  // prefab's error out.
  writeScene("uses", R"({"objects": [{"template": "prefabs/deep"}]})");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error.substr(0, 80));
    // The scene "deep" is in the build list on every pass, and the end of a pass may have removed
    // its file. A valid one is put back first, and the scene cases then overwrite it.
    writeScene("deep", R"({"objects": []})");
    write(c.file, c.text);
    start({"uses", "deep"});
    engine::LogCapture log;
    // Each kind of file is reached by its own route: loading the scene, placing the template, or
    // asking for the asset. The asset path is given without its extension, so the last five
    // characters, ".json", are cut off.
    if (c.file.starts_with("scenes/"))
      app_->scenes().loadScene("deep");
    else if (c.file.starts_with("prefabs/"))
      app_->scenes().loadScene("uses");
    else
      EXPECT_EQ(assets().load(c.file.substr(0, c.file.size() - 5)), nullptr);
    // Fatal, because front() on an empty vector is undefined. Only the first line is compared, so
    // follow-up lines from whatever wanted the file do not matter here.
    ASSERT_FALSE(log.errors().empty());
    EXPECT_EQ(log.errors().front(), c.error);
    app_.reset();
    // Removes the deep file so that it cannot affect the cases after it.
    fs::remove(content_ / c.file);
  }
}

TEST_F(Reader, TemplateInstancesTakeTheirOverrides) {
  // Two sets of ids meet here. An override's "target" is an id inside the template, so 2 is Part,
  // while a reference within "fields" uses the scene's ids, so object 3 is the instance called
  // Second. The header's name, parent and transform apply to the root of the instance.
  writeScene("level", R"({"objects": [
    {"id": 1, "name": "Anchor"},
    {"id": 2, "template": "prefabs/thing", "name": "First", "parent": 1,
     "transform": {"position": [5, 0, 0]},
     "overrides": [
       {"target": 2, "name": "Renamed", "component": "Gadget",
        "fields": {"i": 9, "target": {"object": 3, "component": "Dummy"}}},
       {"target": 1, "component": "Dummy", "fields": {"enabled": false}}]},
    {"id": 3, "template": "prefabs/thing", "name": "Second"}
  ]})");
  engine::LogCapture log;
  Application& app = start({"level"});
  ASSERT_TRUE(app.scenes().loadScene("level"));
  EXPECT_EQ(log.errors(), Lines{});

  SceneObject& first = object("First");
  SceneObject& second = object("Second");
  EXPECT_EQ(first.transform().parent(), &object("Anchor").transform());
  EXPECT_EQ(first.transform().localPosition(), (engine::Vec3{5, 0, 0}));
  EXPECT_EQ(second.transform().localPosition(), (engine::Vec3{0, 1, 0}));  // the template's own
  // The instance remembers which template it came from, as the same asset object that a load by
  // path returns.
  EXPECT_EQ(first.origin().get(), assets().load("prefabs/thing"));
  EXPECT_FALSE(first.getComponent<Dummy>()->enabled());
  EXPECT_TRUE(second.getComponent<Dummy>()->enabled());

  // Found under its new name, so the rename from the override has landed on this instance; Second
  // below still calls its child Part.
  const Gadget& overridden =
      *first.transform().find("Renamed")->sceneObject().getComponent<Gadget>();
  EXPECT_EQ(overridden.i, 9);
  // Not named in the override, so the template's value stays: overrides are laid over single
  // fields and do not replace the component.
  EXPECT_EQ(overridden.s, "from template");
  EXPECT_EQ(overridden.object.get(), &first);  // a template's references stay inside its instance
  // Points from one instance into another, which works although Second comes later in the scene
  // file.
  EXPECT_EQ(overridden.target.get(), second.getComponent<Dummy>());
  const Gadget& plain = *second.transform().find("Part")->sceneObject().getComponent<Gadget>();
  // Second comes from the same template but has no overrides. Finding 3 here and not 9 shows that
  // First's changes did not leak into the template.
  EXPECT_EQ(plain.i, 3);
  EXPECT_EQ(plain.object.get(), &second);
  EXPECT_EQ(plain.target.get(), nullptr);

  // Placed while the game runs, under a parent, at a world pose.
  auto* thing = assets().load<engine::Template>("prefabs/thing");
  const engine::Quat turn = engine::Quat::euler(0, 0, 90);
  // The position and rotation are in world space even though a parent is given, so the checks
  // below read position() and eulerAngles() rather than the local values.
  SceneObject* copy = engine::instantiate(*thing, {1, 2, 0}, turn, object("Anchor").transform());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->transform().parent(), &object("Anchor").transform());
  const engine::Vec3 p = copy->transform().position();
  EXPECT_NEAR(p.x, 1, 1e-5);
  EXPECT_NEAR(p.y, 2, 1e-5);
  EXPECT_NEAR(copy->transform().eulerAngles().z, 90, 1e-3);
  EXPECT_EQ(copy->getComponent<Dummy>()->hits, 1);
  EXPECT_EQ(copy->origin().get(), thing);
  EXPECT_EQ(log.errors(), Lines{});
}

TEST_F(Reader, AReplacedInstanceTakesItsPlaceAndTheScenesRootOverrides) {
  // Differs from "thing" where it matters: its scale is 2, its Dummy starts with 4 hits, and its
  // id 2 has no Gadget, so the old override aimed at that component has nowhere to go.
  write("prefabs/other.prefab.json", R"({"objects": [
    {"id": 1, "name": "Other", "transform": {"scale": [2, 2, 2]},
     "components": [{"type": "Dummy", "hits": 4}]},
    {"id": 2, "name": "Piece", "parent": 1}
  ]})");
  // The first override has no "target" and so means the root of the instance. The object After
  // follows as a sibling, to show which place among Anchor's children the replacement takes.
  writeScene("level", R"({"objects": [
    {"id": 1, "name": "Anchor"},
    {"id": 2, "template": "prefabs/thing", "name": "First", "tag": "Player", "parent": 1,
     "transform": {"position": [5, 0, 0]},
     "overrides": [{"component": "Dummy", "fields": {"hits": 7}},
                   {"target": 2, "component": "Gadget", "fields": {"i": 9}}]},
    {"id": 3, "name": "After", "parent": 1}
  ]})");
  engine::LogCapture log;
  Application& app = start({"level"});
  ASSERT_TRUE(app.scenes().loadScene("level"));
  SceneObject& old = object("First");
  auto* other = assets().load<engine::Template>("prefabs/other");

  // The scene's own choices for the root (name, tag, parent, position and field overrides) move to
  // the new instance, while whatever the scene did not write comes from the new template.
  SceneObject* fresh = engine::replaceInstance(old, *other);
  ASSERT_NE(fresh, nullptr);
  EXPECT_FALSE(old.activeInHierarchy());  // nothing finds two of them, even before it goes
  EXPECT_EQ(fresh->origin().get(), other);
  EXPECT_EQ(fresh->name(), "First");
  EXPECT_EQ(fresh->tag(), "Player");
  EXPECT_EQ(fresh->transform().parent(), &object("Anchor").transform());
  EXPECT_EQ(fresh->transform().localPosition(), (engine::Vec3{5, 0, 0}));
  EXPECT_EQ(fresh->transform().localScale(), (engine::Vec3{2, 2, 2}));  // the template's own
  // The new template says 4 and the scene's override says 7: the scene wins, as it did over the
  // old template.
  EXPECT_EQ(fresh->getComponent<Dummy>()->hits, 7);  // the override aimed at the root carries
  EXPECT_EQ(log.errors(), Lines{});  // the one aimed inside the old template is left out

  // The replaced instance leaves during this step, so the reference "old" must not be used from
  // here on.
  app.step(0.02);
  Lines children;
  // Notes each child as its name and the template it came from, with "-" for a plain object. This
  // shows both the order and that the First in the list is the new one.
  for (engine::Transform* t : object("Anchor").transform().children())
    children.push_back(t->sceneObject().name() + "/" +
                       (t->sceneObject().origin() ? t->sceneObject().origin()->name() : "-"));
  EXPECT_EQ(children, (Lines{"First/other", "After/-"}));  // in the old one's place
}

TEST_F(Reader, ATemplateThatContainsItselfIsAnErrorNotAHang) {
  // Six copies of itself per level would be 6^depth objects if only a depth limit stopped it.
  std::string loop = R"({"objects": [{"id": 1, "name": "Loop"})";
  // Appends six instances of the template to itself, at objects[1] to objects[6], each under the
  // root with id 1.
  for (int i = 0; i < 6; ++i) loop += R"(, {"template": "prefabs/loop", "parent": 1})";
  write("prefabs/loop.prefab.json", loop + "]}");
  write("prefabs/ping.prefab.json",
        R"({"objects": [{"id": 1, "name": "Ping"}, {"template": "prefabs/pong", "parent": 1}]})");
  write("prefabs/pong.prefab.json",
        R"({"objects": [{"id": 1, "name": "Pong"}, {"template": "prefabs/ping", "parent": 1}]})");
  writeScene("loops",
             R"({"objects": [{"template": "prefabs/loop"}, {"template": "prefabs/ping"}]})");
  engine::LogCapture log;
  Application& app = start({"loops"});
  ASSERT_TRUE(app.scenes().loadScene("loops"));
  // Every self-reference is reported at its own index, so the loop gives six lines. With ping and
  // pong the ring closes where pong asks for ping again, so the line names pong's file and not the
  // one the scene placed.
  Lines expected;
  for (int i = 1; i <= 6; ++i)
    expected.push_back("content/prefabs/loop.prefab.json: objects[" + std::to_string(i) +
                       "].template: the template \"prefabs/loop\" contains itself");
  expected.push_back(
      "content/prefabs/pong.prefab.json: objects[1].template: the template \"prefabs/ping\" "
      "contains itself");
  EXPECT_EQ(log.errors(), expected);
  // The refused entries add no objects: the first template leaves just its root, and the second
  // leaves Ping with Pong beneath it.
  EXPECT_EQ(active().objectCount(), 3u);  // Loop, Ping and Pong
  EXPECT_NO_THROW(object("Pong"));

  // Drops the seven lines from the scene load, so that the list shows whether a second use of the
  // template repeats them.
  log.clear();
  SceneObject* copy =
      engine::instantiateInto(active(), *assets().load<engine::Template>("prefabs/loop"));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->transform().childCount(), 0u);
  EXPECT_TRUE(log.errors().empty()) << "a template's mistakes are said once, not per instance";
}

TEST_F(Reader, AuthoredEventsCallRegisteredMethods) {
  // Covers every target form: a component, an asset by path, and a scene object itself, which is
  // asked for SetActive. Each call under "onFire" brings the argument its method needs, while two
  // of those under "onScore" leave it to the event.
  writeScene("events", R"({"objects": [
    {"id": 1, "name": "Target", "components": [{"type": "Dummy"}]},
    {"id": 2, "name": "Lamp"},
    {"id": 3, "name": "Button", "components": [{"type": "Gadget",
      "onFire": [
        {"target": {"object": 1, "component": "Dummy"}, "method": "Hit"},
        {"target": {"object": 1, "component": "Dummy"}, "method": "HitBy", "argument": 3},
        {"target": {"object": 1, "component": "Dummy"}, "method": "Say", "argument": "hi"},
        {"target": {"object": 1, "component": "Dummy"}, "method": "Grow", "argument": 2},
        {"target": {"object": 1, "component": "Dummy"}, "method": "Use",
         "argument": "assets/tallies/a"},
        {"target": "assets/tallies/b", "method": "Add", "argument": 10},
        {"target": {"object": 2}, "method": "SetActive", "argument": false}],
      "onScore": [
        {"target": {"object": 1, "component": "Dummy"}, "method": "HitBy"},
        {"target": {"object": 1, "component": "Dummy"}, "method": "Grow"},
        {"target": {"object": 1, "component": "Dummy"}, "method": "Say", "argument": "fixed"}]}]}
  ]})");
  engine::LogCapture log;
  Application& app = start({"events"});
  ASSERT_TRUE(app.scenes().loadScene("events"));
  EXPECT_EQ(log.errors(), Lines{});
  const Gadget& button = component<Gadget>("Button");
  const Dummy& target = component<Dummy>("Target");
  // The same Tally object that the event holds as its target, so a change made by the call can be
  // read through this pointer.
  auto* b = assets().load<Tally>("assets/tallies/b");

  button.onFire.invoke();
  // Hit adds 1 and HitBy adds its fixed 3 to a count that started at 0.
  EXPECT_EQ(target.hits, 4);
  EXPECT_EQ(target.said, "hi");
  EXPECT_EQ(target.size, 2);
  EXPECT_EQ(target.used.get(), assets().load("assets/tallies/a"));
  EXPECT_EQ(b->value, 17);
  EXPECT_FALSE(object("Lamp").activeSelf());

  // Calls without a fixed argument get the event's own; a fixed one wins over it.
  button.onScore.invoke(5);
  // HitBy had no fixed argument and took the event's 5, so 4 becomes 9; Grow took the same 5 as a
  // float.
  EXPECT_EQ(target.hits, 9);
  EXPECT_EQ(target.size, 5);
  EXPECT_EQ(target.said, "fixed");
  EXPECT_EQ(log.errors(), Lines{});
}

TEST_F(Reader, AssetsLoadOnceAndReloadAsANewRun) {
  // The dot inside the name checks that only the final ".json" is removed, which leaves "level.1"
  // and not "level".
  write("assets/level.1.json", R"({"type": "Tally", "value": 1})");
  writeScene("uses", R"({"objects": [{"name": "User", "components": [
    {"type": "Gadget", "tally": "assets/tallies/a"}]}]})");
  engine::LogCapture log;
  Application& app = start({"uses"});
  ASSERT_TRUE(app.scenes().loadScene("uses"));

  auto* a = assets().load<Tally>("assets/tallies/a");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(assets().load("assets/tallies/a"), a);
  // A path with the content folder and the extension leads to the same entry as the short one.
  // Otherwise one file could exist as two assets, each with its own state.
  EXPECT_EQ(assets().load("content/assets/tallies/a.json"), a);
  EXPECT_EQ(component<Gadget>("User").tally.get(), a);
  EXPECT_EQ(a->name(), "a");
  EXPECT_EQ(a->path(), "assets/tallies/a");
  EXPECT_EQ(a->loads, 1);
  auto* b = assets().load<Tally>("assets/tallies/b");
  // b was loaded after a and refers to it, so it must have picked up the existing object; a's load
  // count had reached just 1.
  EXPECT_EQ(b->next.get(), a);
  EXPECT_EQ(assets().load("assets/level.1")->name(), "level.1");

  // A reload reads the files again; an asset first named by the new text loads once, there.
  write("assets/tallies/a.json", R"({"type": "Tally", "value": 8, "next": "assets/tallies/c"})");
  write("assets/tallies/c.json", R"({"type": "Tally", "value": 3, "next": "assets/tallies/d"})");
  write("assets/tallies/d.json", R"({"type": "Tally", "value": 4})");
  // Refills the existing objects in place. The pointers a and b stay usable, and references held
  // by loaded scenes keep pointing at the same assets.
  assets().reloadAll();
  EXPECT_EQ(a->value, 8);
  EXPECT_EQ(a->loads, 2);
  EXPECT_EQ(b->loads, 2);
  ASSERT_NE(a->next.get(), nullptr);
  EXPECT_EQ(a->next->value, 3);
  // The file c is first named during the reload. A count of 2 would mean that it was loaded
  // through the reference and then again by the reload's own pass; d, named only by c, checks the
  // same one step deeper.
  EXPECT_EQ(a->next->loads, 1);
  ASSERT_NE(a->next->next.get(), nullptr);
  EXPECT_EQ(a->next->next->loads, 1);
  EXPECT_EQ(log.errors(), Lines{});

  EXPECT_EQ(assets().loadByName("b"), b);
  // A bare name also finds templates, so the result has to be cast to see which kind of asset came
  // back.
  EXPECT_NE(dynamic_cast<engine::Template*>(assets().loadByName("thing")), nullptr);
  EXPECT_EQ(assets().loadByName("nope"), nullptr);
  // The list was empty a few lines above, so this one line belongs to the name that was not found.
  EXPECT_EQ(log.errors().size(), 1u);
}

TEST_F(Reader, ScenesLoadOnlyFromTheBuildListAndAsyncLoadsWaitForActivation) {
  writeScene("first", R"({"objects": [{"name": "One"}]})");
  writeScene("second", R"({"objects": [{"name": "Two"}]})");
  writeScene("hidden", R"({"objects": [{"name": "Secret"}]})");
  Application& app = start({"first", "second"});
  // Loads by position in the build list, where 0 is "first".
  ASSERT_TRUE(app.scenes().loadScene(0));
  {
    engine::LogCapture log;
    // The file exists and is well formed, so the refusal can come only from its absence in the
    // build list. The scene that was running stays.
    EXPECT_FALSE(app.scenes().loadScene("hidden"));
    EXPECT_EQ(log.errors(), Lines{"cannot load scene \"hidden\": it is not in the build list"});
    EXPECT_EQ(active().name(), "first");
    EXPECT_NO_THROW(object("One"));
  }

  auto op = app.scenes().loadSceneAsync("second");
  ASSERT_NE(op, nullptr);
  op->setAllowSceneActivation(false);
  // Gives the load more steps than it should need, so that a progress still at 0.9 means it is
  // being held back and not that it is slow.
  for (int i = 0; i < 5; ++i) app.step(0.02);
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(active().name(), "first");
  EXPECT_FALSE(app.scenes().isLoaded("second"));

  op->setAllowSceneActivation(true);
  // One step is enough once activation is allowed, since the loading itself is already finished.
  // The old scene goes in the same step.
  app.step(0.02);
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1);
  EXPECT_EQ(active().name(), "second");
  EXPECT_EQ(active().buildIndex(), 1);
  EXPECT_NO_THROW(object("Two"));
  EXPECT_FALSE(app.scenes().isLoaded("first"));
}

TEST_F(Reader, CheckContentCountsTheErrorsOfMalformedFilesAndNeverCrashes) {
  // Besides a number and a scene without a file, the list has a name of 300 characters. Common
  // file systems allow 255 bytes, so merely asking whether that file exists can fail with an error
  // instead of a plain no.
  write("build.json", R"({"scenes": ["shapes", 5, "missing", ")" + std::string(300, 'x') + "\"]}");
  // Puts null, wrong types and extreme numbers wherever a value can stand. 18446744073709551615 is
  // the largest unsigned 64-bit number and would turn into -1 if forced into a signed one, so it
  // must be reported as written.
  writeScene("shapes", R"({"objects": [5, "x", null, [], true,
    {"id": null, "name": null, "tag": null, "layer": null, "active": null, "parent": null,
     "transform": null, "components": null},
    {"id": 1e300, "components": "Gadget"},
    {"id": 2, "components": [null, 5, "Gadget", {"type": null}, {"type": "Gadget", "i": null,
      "f": null, "v3": null, "color": null, "curve": null, "target": null, "targets": null,
      "stats": null, "onFire": null, "onScore": {}, "mood": null, "flags": [null]}]},
    {"id": 3,
     "transform": {"position": [1e300, "a", null], "rotation": {"w": "x"}, "scale": 1e300}},
    {"id": 4, "parent": 18446744073709551615, "components": [{"type": "Gadget",
      "i": 18446744073709551615, "big": -1e300, "f": -1e308, "small": -1, "mood": -1e300,
      "curve": [[0], [1, 2, 3, 4, 5], null, {"time": "x"}],
      "onFire": [null, 5, {"target": 5, "method": 5},
                 {"target": {"object": 1e300}, "method": "Hit"},
                 {"target": {"object": 18446744073709551615}, "method": "x"},
                 {"target": {"object": 2}, "method": "SetActive", "argument": [[[]]]},
                 {"target": {"object": 2}, "method": "SetActive", "argument": {"object": "x"}}],
      "targets": [null, 5, {"object": null}, {"object": 2, "component": 5, "extra": 1}],
      "stats": {"hp": {}}}]},
    {"template": null}, {"template": 5}, {"template": "assets/bad/typeless"},
    {"template": "prefabs/bad", "overrides": [null, {"target": null, "fields": 5},
      {"target": 1, "component": 5, "fields": null}, {"component": "Dummy", "fields": []}]},
    {"template": "prefabs/thing", "overrides": {"target": 1}}
  ], "extra": null})");
  // As deep as a file may nest: the error line shows only the start of the value.
  writeScene("deep", R"({"objects": [)" + std::string(62, '[') + std::string(62, ']') + "]}");
  writeScene("notjson", "{ nope");
  writeScene("overflow", R"({"objects": [{"id": 1e400}]})");
  writeScene("array", "[1, 2]");
  writeScene("empty", "");
  write("prefabs/bad.prefab.json", R"({"objects": "none"})");
  write("prefabs/roots.prefab.json", R"({"objects": [{"name": "A"}, {"name": "B"}]})");
  write("prefabs/loop.prefab.json", R"({"objects": [{"id": 1}, {"template": "prefabs/loop"}]})");
  write("assets/bad/typeless.json", R"({"value": 1})");
  write("assets/bad/unknown.json", R"({"type": "Nope"})");
  // Gadget is a registered type but a component, so its name under "type" does not make the file
  // an asset.
  write("assets/bad/component.json", R"({"type": "Gadget"})");
  write("assets/bad/fields.json", R"({"type": "Tally", "value": "x", "next": 5, "bogus": [null]})");
  write("assets/bad/array.json", "[]");
  write("assets/bad/notjson.json", "nope");
  // An asset file has no scene objects, so a reference by id has nothing to find there and is
  // reported like any other missing id.
  write("assets/bad/objectref.json", R"({"type": "Tally", "next": {"object": 1}})");

  // The root object and the "objects" array use two of the 64 levels and leave 62 for the nested
  // arrays. The file therefore parses, and the complaint is about what objects[0] is, with its
  // text cut short.
  const std::string deepLine =
      "content/scenes/deep.scene.json: objects[0]: expected an object {\"id\", \"name\", "
      "\"components\", ...}, got " +
      std::string(57, '[') + "...";
  engine::LogCapture log;
  // Built directly, because start() would overwrite the build.json above and expects the install
  // to succeed.
  Application app(config());
  EXPECT_FALSE(engine::installContent(app));  // a name too long for the file system included
  // Installing already reported the bad build list. Those lines are dropped so that the count
  // returned below is compared with the checker's own errors alone.
  log.clear();
  const std::size_t errors = engine::checkContent(app);
  EXPECT_EQ(errors, log.errors().size());
  // A lower bound keeps the test steady when one message is split or merged; the exact wording is
  // checked for just the few lines listed next.
  EXPECT_GT(errors, 50u);
  for (const char* line : {
           "content/build.json: scenes[1]: expected a scene name, got 5",
           "content/build.json: scenes[2]: no scene file content/scenes/missing.scene.json",
           deepLine.c_str(),
           "content/scenes/notjson.scene.json: not valid JSON at line 1, column 4: syntax error "
           "while parsing object key - invalid literal; expected string literal",
           "content/scenes/shapes.scene.json: objects[6].id: expected an integer id, got 1e+300",
           "content/scenes/shapes.scene.json: objects[9].parent: expected the id of the parent "
           "object, got 18446744073709551615",
           "content/assets/bad/objectref.json: next: no object with id 1 in this file",
       })
    EXPECT_TRUE(log.contains(line)) << line;
}

// However often a template is instantiated, each of its mistakes is one line, and so is what its
// components say about them as they are made: every line names its file and is one line.
TEST_F(Reader, CheckContentSaysEachMistakeOnceWithItsFile) {
  // Placed three times by the scene, and it contains a second flawed template. With one line per
  // instance, each mistake here would appear three times.
  write("prefabs/flawed.prefab.json", R"({"objects": [
    {"id": 1, "name": "Flawed", "components": [
      {"type": "Gadget", "i": "x", "bogus": 1, "tally": "assets/bad/broken",
       "targets": [{"object": 9}]},
      {"type": "Fussy"}]},
    {"id": 2, "parent": 1, "template": "prefabs/inner"}]})");
  write("prefabs/inner.prefab.json",
        R"({"objects": [{"name": "Inner", "components": [{"type": "Gadget", "v2": 5}]}]})");
  // Two files refer to this asset. The syntax error itself is expected once, and each referring
  // file gets its own line saying that the asset could not be loaded.
  write("assets/bad/broken.json", "{ nope");
  writeScene("many", R"({"objects": [
    {"template": "prefabs/flawed"}, {"template": "prefabs/flawed"}, {"template": "prefabs/flawed"},
    {"name": "Plain", "components": [{"type": "Fussy"}, {"type": "Gadget", "tally": "assets/bad/broken"}]}
  ]})");
  write("build.json", R"({"scenes": ["many"]})");
  const std::string flawed = "content/prefabs/flawed.prefab.json: ";
  const std::string many = "content/scenes/many.scene.json: ";
  // Nine lines in all: one for the broken asset, five for the flawed template, one for the inner
  // one and two for the scene. The two Fussy lines come from a component's own onCreate, yet they
  // carry the file of the object that was being made.
  Lines expected = {
      "content/assets/bad/broken.json: not valid JSON at line 1, column 4: syntax error while "
      "parsing object key - invalid literal; expected string literal",
      flawed + "objects[0].components[0].bogus: unknown field of Gadget",
      flawed + "objects[0].components[0].i: expected an integer, got \"x\"",
      flawed +
          "objects[0].components[0].tally: the asset \"assets/bad/broken\" could not be loaded",
      flawed + "objects[0].components[0].targets[0]: no object with id 9 in this file",
      flawed + "Fussy on \"Flawed\": no target | so no hits",
      "content/prefabs/inner.prefab.json: objects[0].components[0].v2: expected a 2D vector [x, "
      "y], "
      "got 5",
      many + "objects[3].components[1].tally: the asset \"assets/bad/broken\" could not be loaded",
      many + "Fussy on \"Plain\": no target | so no hits",
  };
  engine::LogCapture log;
  Application app(config());
  const std::size_t errors = engine::checkContent(app);
  Lines lines = log.errors();
  // Both lists are sorted because the order in which files are checked is not part of the promise.
  // Sorting keeps duplicates, so a line said twice still fails the comparison.
  std::sort(lines.begin(), lines.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(lines, expected);
  // The returned count must match the lines as well, so a caller can rely on the number without
  // reading the log.
  EXPECT_EQ(errors, expected.size());
}

}  // namespace
}  // namespace reader_test
