// Scenes: the transform hierarchy, finding objects and components, and the scene manager.

#include "engine/core/scene.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/hook_recorder.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"

namespace {

using engine::Application;
using engine::LoadSceneMode;
using engine::Quat;
using engine::Scene;
using engine::SceneObject;
using engine::Transform;
using engine::Vec3;
using test::HookLog;
using Lines = std::vector<std::string>;

// Compares axis by axis, so a failure names the axis that is off. The tolerance is absolute and
// absorbs the float rounding that quarter turns and scaling bring in.
void expectNearTol(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

/// Keeps quiet about the errors a test provokes, and collects them.
struct QuietErrors {
  // Echo is a global switch, and the destructor turns it on whatever it was before. Keep one of
  // these alive at a time: the end of an inner one would make an outer one noisy again.
  QuietErrors() { engine::Log::setEcho(false); }
  ~QuietErrors() { engine::Log::setEcho(true); }
  std::vector<std::string> errors() const { return capture.errors(); }
  engine::LogCapture capture;
};

// --- The transform hierarchy -----------------------------------------------------------------

class Hierarchy : public ::testing::Test {
 protected:
  // Members are built in this order and torn down in reverse. The references below point at
  // objects made through `app`, so it has to come first.
  Application app;
  Scene& scene = app.scenes().createScene("test");

  // parent: at (1, 2, 0), turned 90 degrees about z, scale 2; child one unit along its x.
  SceneObject& parent = scene.createObject("parent");
  // Uses `parent` in its initializer, so it must stay declared after it.
  SceneObject& child = scene.createObject("child", &parent.transform());

  void SetUp() override {
    parent.transform().setLocalPosition({1, 2, 0});
    parent.transform().setLocalEulerAngles({0, 0, 90});
    parent.transform().setLocalScale({2, 2, 2});
    child.transform().setLocalPosition({1, 0, 0});
  }
};

TEST_F(Hierarchy, WorldValuesComposeTheParents) {
  Transform& t = child.transform();
  // A child's position is scaled, turned and then moved by its parent: (1, 0, 0) doubles to (2, 0,
  // 0), turns 90 degrees to (0, 2, 0), and adding (1, 2, 0) gives (1, 4, 0).
  expectNearTol(t.position(), {1, 4, 0});
  expectNearTol(t.lossyScale(), {2, 2, 2});
  EXPECT_NEAR(t.eulerAngles().z, 90, 1e-3);
  expectNearTol(t.right(), {0, 1, 0});

  t.setPosition({0, 0, 0});
  // The same steps backwards: the world origin lies (-1, -2, 0) from the parent, turning that by
  // -90 degrees gives (-2, 1, 0), and halving it gives (-1, 0.5, 0).
  expectNearTol(t.localPosition(), {-1, 0.5f, 0});
  expectNearTol(t.position(), {0, 0, 0});
  t.setRotation(Quat::identity());
  // No world rotation under a parent turned by 90 needs a local turn of -90, which reads back as
  // 270.
  EXPECT_NEAR(t.localEulerAngles().z, 270, 1e-3);
  EXPECT_NEAR(Quat::angle(t.rotation(), Quat::identity()), 0, 1e-2);

  SceneObject& grandchild = scene.createObject("grandchild", &t);
  grandchild.transform().setLocalPosition({0, 1, 0});
  const Vec3 world = grandchild.transform().position();
  // transformPoint applies the transform's own scale too, so a point in its space lands where a
  // child with that local position stands. Here `t` sits at the origin, unturned, with world scale
  // 2, which makes it (0, 2, 0).
  expectNearTol(t.transformPoint({0, 1, 0}), world);
  expectNearTol(t.inverseTransformPoint(world), {0, 1, 0});
  expectNearTol(
      parent.transform().inverseTransformPoint(parent.transform().transformPoint({3, -1, 2})),
      {3, -1, 2});
}

TEST_F(Hierarchy, SetParentKeepsTheWorldPoseOrTheLocalOne) {
  SceneObject& loose = scene.createObject("loose");
  Transform& t = loose.transform();
  t.setPosition({5, 0, 0});
  t.setEulerAngles({0, 0, 45});
  t.setLocalScale({4, 4, 4});

  // With the world pose kept, the local values are recomputed against the new parent. The offset
  // (5, 0) - (1, 2) = (4, -2) turns by -90 degrees to (-2, -4) and halves to (-1, -2); the scale
  // becomes 4 / 2 = 2 and the angle 45 - 90 = -45.
  t.setParent(&parent.transform());  // world pose stays
  EXPECT_EQ(t.parent(), &parent.transform());
  expectNearTol(t.position(), {5, 0, 0});
  EXPECT_NEAR(t.eulerAngles().z, 45, 1e-3);
  expectNearTol(t.lossyScale(), {4, 4, 4});
  expectNearTol(t.localPosition(), {-1, -2, 0});
  expectNearTol(t.localScale(), {2, 2, 2});

  // The local values worked out above now count as world values, since there is no parent left to
  // apply. That is why the angle reads 315, which is -45.
  t.setParent(nullptr, false);  // local pose stays
  EXPECT_EQ(t.parent(), nullptr);
  expectNearTol(t.position(), {-1, -2, 0});
  EXPECT_NEAR(t.eulerAngles().z, 315, 1e-3);
  expectNearTol(t.lossyScale(), {2, 2, 2});

  // Putting the same local values back under the same parent returns the object to (5, 0, 0),
  // where it started.
  t.setParent(&parent.transform(), false);
  expectNearTol(t.position(), {1 + 4, 2 - 2, 0});  // (-1, -2) turned 90 degrees and doubled
}

TEST_F(Hierarchy, AParentInsideTheOwnSubtreeOrAnotherSceneIsRefused) {
  QuietErrors quiet;
  SceneObject& grandchild = scene.createObject("grandchild", &child.transform());
  // Lives in the same application but in another scene, so only the scene boundary can be the
  // reason for its refusal.
  SceneObject& stranger = app.scenes().createScene("other").createObject("stranger");
  const Vec3 before = parent.transform().position();

  // The three refused cases: a descendant as parent, which would close a loop, the object itself,
  // and a transform of another scene. Each logs one error and leaves the hierarchy untouched.
  parent.transform().setParent(&grandchild.transform());
  parent.transform().setParent(&parent.transform());
  child.transform().setParent(&stranger.transform());
  EXPECT_EQ(quiet.errors().size(), 3u);
  EXPECT_EQ(parent.transform().parent(), nullptr);
  EXPECT_EQ(child.transform().parent(), &parent.transform());
  EXPECT_EQ(grandchild.transform().parent(), &child.transform());
  // Looks at the child and root lists as well as the parent pointers, so a refusal that had
  // already edited one of the lists would show here.
  EXPECT_EQ(parent.transform().childCount(), 1u);
  expectNearTol(parent.transform().position(), before);
  EXPECT_EQ(scene.rootTransforms().size(), 1u);
}

TEST_F(Hierarchy, SiblingOrder) {
  // Joins the one-letter names, so that a sibling order can be compared as a short word.
  auto names = [](const std::vector<Transform*>& list) {
    std::string out;
    for (Transform* t : list) out += t->sceneObject().name();
    return out;
  };
  Scene& s = app.scenes().createScene("siblings");
  Transform& a = s.createObject("a").transform();
  Transform& b = s.createObject("b").transform();
  Transform& c = s.createObject("c").transform();
  EXPECT_EQ(names(s.rootTransforms()), "abc");
  EXPECT_EQ(c.siblingIndex(), 2u);
  // The index is the place the object has after the move; the others close up and keep their
  // relative order, so "abc" becomes "cab".
  c.setSiblingIndex(0);
  EXPECT_EQ(names(s.rootTransforms()), "cab");
  a.setSiblingIndex(99);  // clamped to the end
  EXPECT_EQ(names(s.rootTransforms()), "cba");
  // Goes from "cba" to "acb", and moving b to index 1 then gives "abc" again.
  a.setAsFirstSibling();
  b.setSiblingIndex(1);
  EXPECT_EQ(names(s.rootTransforms()), "abc");

  // Children likewise; a new parent puts the object last.
  b.setParent(&a);
  c.setParent(&a);
  s.createObject("d", &a);
  EXPECT_EQ(names(a.children()), "bcd");
  // In "bcd" index 2 is d, so the order becomes "dbc" and b moves to index 1.
  a.child(2).setAsFirstSibling();
  EXPECT_EQ(names(a.children()), "dbc");
  EXPECT_EQ(b.siblingIndex(), 1u);
  b.setAsLastSibling();
  EXPECT_EQ(names(a.children()), "dcb");
  // Objects that got a parent have left the root list, and d, created under a, never shows up in
  // it.
  EXPECT_EQ(names(s.rootTransforms()), "a");
}

TEST_F(Hierarchy, FindByNameAndPath) {
  SceneObject& grandchild = scene.createObject("grandchild", &child.transform());
  // Transform::find walks a path down from the transform's children, one name for each level, and
  // a missing step gives null.
  EXPECT_EQ(parent.transform().find("child/grandchild"), &grandchild.transform());
  EXPECT_EQ(parent.transform().find("child"), &child.transform());
  EXPECT_EQ(parent.transform().find("grandchild"), nullptr);  // paths start at the children
  EXPECT_EQ(parent.transform().find("child/nobody"), nullptr);
  EXPECT_TRUE(grandchild.transform().isChildOf(parent.transform()));
  EXPECT_FALSE(parent.transform().isChildOf(grandchild.transform()));
  EXPECT_EQ(&grandchild.transform().root(), &parent.transform());

  // In a scene-wide search a bare name matches at any depth, whereas a name with slashes is a path
  // from a root.
  EXPECT_EQ(scene.findObject("grandchild"), &grandchild);
  EXPECT_EQ(scene.findObject("parent/child/grandchild"), &grandchild);
  EXPECT_EQ(scene.findObject("child/grandchild"), nullptr);  // a path starts at a root
  EXPECT_EQ(scene.findObject("nobody"), nullptr);

  // Switching off `child` hides everything below it from the default search, although the
  // grandchild's own flag was not touched. Passing true includes inactive objects, for names and
  // paths alike.
  child.setActive(false);
  EXPECT_EQ(scene.findObject("grandchild"), nullptr);
  EXPECT_EQ(scene.findObject("parent/child/grandchild"), nullptr);
  EXPECT_EQ(scene.findObject("grandchild", true), &grandchild);
  EXPECT_EQ(scene.findObject("parent/child/grandchild", true), &grandchild);
}

TEST_F(Hierarchy, MovingUnderAnInactiveParentDisablesTheComponents) {
  // This log is local to the test while `app` belongs to the fixture and lives longer. A recorder
  // still alive at the application's teardown would write into a dead log, hence the
  // destroyImmediate at the end.
  HookLog log;
  SceneObject& mover = scene.createObject("mover");
  mover.addComponent<test::Recorder>(log, "m");
  parent.setActive(false);
  // Empties the log of the lines from creating the recorder, so the next take holds only what the
  // move caused.
  log.take();
  mover.transform().setParent(&child.transform());
  EXPECT_FALSE(mover.activeInHierarchy());
  EXPECT_EQ(log.take(), (Lines{"m.disable"}));
  // Back at the root no inactive ancestor is left. The mover's own active flag was never changed,
  // so its component is enabled again.
  mover.transform().setParent(nullptr);
  EXPECT_EQ(log.take(), (Lines{"m.enable"}));
  app.destroyImmediate(mover);  // before the log goes
}

// --- Finding components ----------------------------------------------------------------------

struct Marker : engine::Component {
  explicit Marker(int id_) : id(id_) {}
  int id;
};
// Not attached to anything in the fixture, so a search for it comes back empty until a test adds
// one.
struct Other : engine::Component {};

std::vector<int> ids(const std::vector<Marker*>& markers) {
  std::vector<int> out;
  for (Marker* m : markers) out.push_back(m->id);
  return out;
}

class Finding : public ::testing::Test {
 protected:
  Application app;
  Scene& scene = app.scenes().createScene("test");
  // root(1)
  //   a(2)
  //     a1(3)  inactive
  //       a1x(7)
  //     a2(4)
  //       bare
  //   b(5, 6)
  SceneObject& root = scene.createObject("root");
  // Creation order sets sibling order, so a comes before b and a1 before a2; the expected lists
  // below depend on it.
  SceneObject& a = scene.createObject("a", &root.transform());
  SceneObject& a1 = scene.createObject("a1", &a.transform());
  SceneObject& a1x = scene.createObject("a1x", &a1.transform());
  SceneObject& a2 = scene.createObject("a2", &a.transform());
  SceneObject& bare = scene.createObject("bare", &a2.transform());
  SceneObject& b = scene.createObject("b", &root.transform());

  void SetUp() override {
    root.addComponent<Marker>(1);
    a.addComponent<Marker>(2);
    a1.addComponent<Marker>(3);
    // The id 7 is out of numeric order on purpose of the comparison: a result sorted by id would
    // differ from one in hierarchy order.
    a1x.addComponent<Marker>(7);
    a2.addComponent<Marker>(4);
    b.addComponent<Marker>(5);
    b.addComponent<Marker>(6).setEnabled(false);  // a disabled component is still found
    // Makes a1x inactive in the hierarchy as well, so a default search downwards skips both 3 and
    // 7.
    a1.setActive(false);
  }
};

TEST_F(Finding, ComponentsInChildrenComeInHierarchyOrder) {
  // The walk is depth first, with an object before its children and siblings in order. Marker 6 is
  // disabled but present, because only inactive objects are skipped, not disabled components.
  EXPECT_EQ(ids(root.getComponentsInChildren<Marker>()), (std::vector<int>{1, 2, 4, 5, 6}));
  EXPECT_EQ(ids(root.getComponentsInChildren<Marker>(true)),
            (std::vector<int>{1, 2, 3, 7, 4, 5, 6}));
  EXPECT_EQ(root.getComponentInChildren<Marker>()->id, 1);
  // The search goes down only: bare has a marker above it on a2, but none on itself or below.
  EXPECT_EQ(bare.getComponentInChildren<Marker>(), nullptr);
  EXPECT_EQ(a1.getComponentInChildren<Marker>(), nullptr);  // itself inactive
  EXPECT_EQ(a1.getComponentInChildren<Marker>(true)->id, 3);
  EXPECT_EQ(root.getComponentInChildren<Other>(true), nullptr);
  b.addComponent<Other>();
  EXPECT_EQ(root.getComponentInChildren<Other>(), b.getComponent<Other>());
  EXPECT_EQ(ids(b.getComponents<Marker>()), (std::vector<int>{5, 6}));
}

TEST_F(Finding, ComponentInParentLooksAtItselfFirst) {
  EXPECT_EQ(a2.getComponentInParent<Marker>()->id, 4);
  // Has no marker of its own, so the search climbs to a2 and stops at the nearest match.
  EXPECT_EQ(bare.getComponentInParent<Marker>()->id, 4);
  // The object's own marker answers, although a1x is inactive through a1 and no flag was passed.
  EXPECT_EQ(a1x.getComponentInParent<Marker>()->id, 7);
  EXPECT_EQ(bare.getComponentInParent<Other>(), nullptr);
  // The transform can be asked for like any other component.
  EXPECT_EQ(bare.getComponentInParent<Transform>(), &bare.transform());
}

TEST_F(Finding, DestroyedComponentsAreNotFound) {
  app.destroyImmediate(*a2.getComponent<Marker>());
  // With the marker on a2 destroyed, the climb from bare passes a2 and ends at a, which has 2.
  EXPECT_EQ(bare.getComponentInParent<Marker>()->id, 2);
  EXPECT_EQ(ids(root.getComponentsInChildren<Marker>()), (std::vector<int>{1, 2, 5, 6}));
}

TEST_F(Finding, SceneWideSearches) {
  Scene& second = app.scenes().createScene("second");
  // Created before `shown`, so it would be the first match if inactive objects were not skipped;
  // with true it is.
  SceneObject& hidden = second.createObject("hidden");
  hidden.addComponent<Other>();
  hidden.setActive(false);
  SceneObject& shown = second.createObject("shown");
  shown.addComponent<Other>();
  EXPECT_EQ(second.findObjectOfType<Other>(), shown.getComponent<Other>());
  EXPECT_EQ(second.findObjectOfType<Other>(true), hidden.getComponent<Other>());
  EXPECT_EQ(second.findObjectsOfType<Other>().size(), 1u);
  EXPECT_EQ(second.findObjectsOfType<Other>(true).size(), 2u);
  EXPECT_EQ(scene.findObjectOfType<Other>(), nullptr);
  EXPECT_EQ(scene.findObjectOfType<Marker>()->id, 1);
  EXPECT_EQ(ids(scene.findObjectsOfType<Marker>()), (std::vector<int>{1, 2, 4, 5, 6}));
  // Across the loaded scenes, in load order.
  EXPECT_EQ(app.scenes().findObjectOfType<Other>(), shown.getComponent<Other>());
  // Five are the active markers 1, 2, 4, 5 and 6 of the first scene; the second scene has none.
  EXPECT_EQ(app.scenes().findObjectsOfType<Marker>().size(), 5u);

  EXPECT_EQ(scene.findObject("a1"), nullptr);
  EXPECT_EQ(scene.findObject("a1", true), &a1);
  EXPECT_EQ(scene.findObject("root/a/a2/bare"), &bare);
}

TEST_F(Finding, Tags) {
  EXPECT_EQ(root.tag(), "Untagged");
  a.setTag("Enemy");
  a1x.setTag("Enemy");  // under an inactive object
  bare.setTag("Enemy");
  b.setTag("Enemy");
  EXPECT_TRUE(a.compareTag("Enemy"));
  EXPECT_FALSE(root.compareTag("Enemy"));
  // Hierarchy order again, not the order of tagging alone: bare sits below a and so comes before
  // b. The tagged a1x is left out because a1 is inactive.
  const std::vector<SceneObject*> expected{&a, &bare, &b};
  EXPECT_EQ(scene.findObjectsWithTag("Enemy"), expected);
  EXPECT_TRUE(scene.findObjectsWithTag("Player").empty());
}

// --- The scene manager -----------------------------------------------------------------------

class Scenes : public ::testing::Test {
 protected:
  // Declared before `app` so that it is destroyed after it: recorders still alive at the
  // application's teardown write their last lines here.
  HookLog log;
  Application app;
  engine::SceneManager& scenes = app.scenes();

  void SetUp() override {
    // The builders run later, when a scene is loaded. Capturing `name` by value is enough, since
    // it points at a string literal. Each builder makes one recorder named after its scene, so the
    // log tells the scenes apart.
    for (const char* name : {"menu", "level1", "level2", "secret"})
      scenes.registerScene(name, [this, name](Scene& scene) { addRecorder(scene, name); });
    // "unbuilt" is listed but has no content; "secret" has content but is not listed.
    scenes.setBuildList({"menu", "level1", "level2", "unbuilt"});
  }
  test::Recorder& addRecorder(Scene& scene, const std::string& who) {
    return scene.createObject(who).addComponent<test::Recorder>(log, who);
  }
  /// The lines of `who` since the last take.
  Lines linesOf(const std::string& who) {
    Lines out;
    // Reads the log without emptying it, unlike take. The dot in the prefix keeps "boot" from also
    // matching "boot2.create".
    for (const auto& line : log.lines)
      if (line.starts_with(who + ".")) out.push_back(line);
    return out;
  }
  std::vector<std::string> loadedNames() const {
    std::vector<std::string> out;
    for (const auto& s : scenes.scenes()) out.push_back(s->name());
    return out;
  }
};

TEST_F(Scenes, BuildList) {
  // The list counts names, not content, so "unbuilt" is included.
  EXPECT_EQ(scenes.sceneCountInBuildSettings(), 4);
  EXPECT_EQ(scenes.buildIndexOf("level1"), 1);
  EXPECT_EQ(scenes.buildIndexOf("secret"), -1);
  EXPECT_EQ(scenes.activeScene(), nullptr);
  EXPECT_FALSE(scenes.isLoaded("menu"));
}

TEST_F(Scenes, BadLoadsChangeNothing) {
  ASSERT_TRUE(scenes.loadScene("menu"));
  QuietErrors quiet;
  // One call for each way to fail: an unknown name, a scene not in the build list, one without
  // content, an index one past the end of four entries, and a negative index. The async calls
  // report the same kind of failure with a null operation.
  EXPECT_FALSE(scenes.loadScene("nowhere"));
  EXPECT_FALSE(scenes.loadScene("secret"));
  EXPECT_FALSE(scenes.loadScene("unbuilt"));
  EXPECT_FALSE(scenes.loadScene(4));
  EXPECT_FALSE(scenes.loadScene(-1));
  EXPECT_EQ(scenes.loadSceneAsync("nowhere"), nullptr);
  EXPECT_EQ(scenes.loadSceneAsync(7), nullptr);
  EXPECT_EQ(scenes.unloadSceneAsync("level1"), nullptr);  // not loaded
  const auto errors = quiet.errors();
  // One error for each of the eight refused calls, in call order. It is an ASSERT because the
  // lines below index into the list.
  ASSERT_EQ(errors.size(), 8u);
  EXPECT_NE(errors[0].find("nowhere"), std::string::npos);
  EXPECT_NE(errors[1].find("secret"), std::string::npos);
  EXPECT_EQ(loadedNames(), (std::vector<std::string>{"menu"}));
  EXPECT_EQ(scenes.activeScene()->name(), "menu");
  // No second create and no destroy, so the loaded scene was neither rebuilt nor torn down; no
  // start either, because no frame has run.
  EXPECT_EQ(linesOf("menu"), (Lines{"menu.create", "menu.enable"}));
}

TEST_F(Scenes, SingleReplacesAndAdditiveAdds) {
  ASSERT_TRUE(scenes.loadScene(0));
  ASSERT_TRUE(scenes.loadScene("level1", LoadSceneMode::Additive));
  EXPECT_EQ(loadedNames(), (std::vector<std::string>{"menu", "level1"}));
  // An additive load leaves the active scene as it was.
  EXPECT_EQ(scenes.activeScene()->name(), "menu");
  EXPECT_EQ(scenes.getSceneByBuildIndex(1), scenes.getSceneByName("level1"));
  EXPECT_EQ(scenes.getSceneByName("level1")->buildIndex(), 1);
  // Runs the first frame, so that the start and tick lines are out of the way before the log is
  // emptied.
  app.step(0.02);
  log.take();

  // Outside a frame the load takes effect before the call returns, so the lines can be checked
  // without a step. The new scene is created and enabled, but not started yet.
  ASSERT_TRUE(scenes.loadScene(2));  // Single: everything else goes
  EXPECT_EQ(linesOf("menu"), (Lines{"menu.disable", "menu.destroy"}));
  EXPECT_EQ(linesOf("level1"), (Lines{"level1.disable", "level1.destroy"}));
  EXPECT_EQ(linesOf("level2"), (Lines{"level2.create", "level2.enable"}));
  EXPECT_EQ(loadedNames(), (std::vector<std::string>{"level2"}));
  EXPECT_EQ(scenes.activeScene()->name(), "level2");
  EXPECT_FALSE(scenes.isLoaded("menu"));
  EXPECT_EQ(scenes.getSceneByBuildIndex(0), nullptr);
}

TEST_F(Scenes, ActiveSceneFollowsUnloads) {
  scenes.loadScene("menu");
  scenes.loadScene("level1", LoadSceneMode::Additive);
  // Valid only until the step that unloads the scene; after that the test goes by name.
  Scene& level1 = *scenes.getSceneByName("level1");
  EXPECT_TRUE(scenes.setActiveScene(level1));
  EXPECT_EQ(scenes.activeScene(), &level1);
  auto op = scenes.unloadSceneAsync("level1");
  ASSERT_NE(op, nullptr);
  EXPECT_FALSE(op->isDone());
  EXPECT_TRUE(scenes.isLoaded("level1"));  // on the next frame
  log.take();
  app.step(0.02);
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(op->progress(), 1.f);
  EXPECT_FALSE(scenes.isLoaded("level1"));
  // Unloading comes before the frame's start and tick hooks: level1 gets none of them, while menu
  // goes through a whole frame.
  EXPECT_EQ(linesOf("level1"), (Lines{"level1.disable", "level1.destroy"}));
  EXPECT_EQ(linesOf("menu"), (Lines{"menu.start", "menu.physics", "menu.frame", "menu.late"}));
  EXPECT_EQ(scenes.activeScene()->name(), "menu");
}

TEST_F(Scenes, ThePersistentSceneOutlivesEveryLoadAndIsNeverActive) {
  // The persistent scene appears once it is asked for, and asking again returns the same one. In
  // tests that do not ask, it is missing from the loaded names.
  Scene& keep = scenes.persistentScene();
  EXPECT_EQ(&scenes.persistentScene(), &keep);
  addRecorder(keep, "keep");
  ASSERT_TRUE(scenes.loadScene("menu"));
  EXPECT_EQ(scenes.activeScene()->name(), "menu");
  EXPECT_FALSE(scenes.setActiveScene(keep));
  ASSERT_TRUE(scenes.loadScene("level1"));  // Single
  app.step(0.02);
  // Listed first because it was there before any load, yet it did not become the active scene.
  EXPECT_EQ(loadedNames(), (std::vector<std::string>{"DontDestroyOnLoad", "level1"}));
  {
    QuietErrors quiet;
    EXPECT_EQ(scenes.unloadSceneAsync(keep), nullptr);
  }
  // The returned operation is thrown away, and the unload still happens: an unowned operation is
  // dropped only if its activation is held back.
  scenes.unloadSceneAsync("level1");
  app.step(0.02);
  EXPECT_EQ(scenes.activeScene(), nullptr);  // the persistent scene does not stand in
  EXPECT_EQ(scenes.findObjectOfType<test::Recorder>(), keep.findObjectOfType<test::Recorder>());
  Lines keepLines = linesOf("keep");
  // Nothing has emptied the log in this test, so the count covers both loads and the unload.
  EXPECT_EQ(std::count(keepLines.begin(), keepLines.end(), "keep.destroy"), 0);
}

TEST_F(Scenes, AsyncLoadHoldsAtNinetyPercentUntilAllowed) {
  scenes.loadScene("menu");
  auto op = scenes.loadSceneAsync("level1");
  ASSERT_NE(op, nullptr);
  // Has to be set before the load is due to activate; without it the second step below would bring
  // the scene in.
  op->setAllowSceneActivation(false);
  EXPECT_EQ(op->progress(), 0.f);
  EXPECT_FALSE(op->isDone());
  // Several frames, because an operation that merely needed one more frame would otherwise pass as
  // held.
  for (int i = 0; i < 4; ++i) {
    app.step(0.02);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(op->scene(), nullptr);
    EXPECT_FALSE(scenes.isLoaded("level1"));
  }
  EXPECT_EQ(linesOf("menu").back(), "menu.late");  // the old scene plays on meanwhile
  log.take();

  // Permission alone changes nothing at once; the next step does the activation.
  op->setAllowSceneActivation(true);
  app.step(0.02);
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(op->progress(), 1.f);
  ASSERT_TRUE(scenes.isLoaded("level1"));
  EXPECT_EQ(op->scene(), scenes.getSceneByName("level1"));
  // The load used the default mode, Single, so menu is removed first and the new scene becomes the
  // active one.
  EXPECT_EQ(scenes.activeScene(), op->scene());
  EXPECT_FALSE(scenes.isLoaded("menu"));
  // Activated early in the frame, so the new scene starts and ticks in it.
  EXPECT_EQ(log.take(), (Lines{"menu.disable", "menu.destroy", "level1.create", "level1.enable",
                               "level1.start", "level1.physics", "level1.frame", "level1.late"}));
}

TEST_F(Scenes, AHeldOperationNobodyCanReleaseAnyMoreIsDroppedAndTheQueueGoesOn) {
  scenes.loadScene("menu");
  scenes.loadScene("level2", LoadSceneMode::Additive);
  // Three operations queue up in this order: a held load, a held unload and a free load. Only the
  // head of the queue advances, so `later` depends on both before it.
  auto heldLoad = scenes.loadSceneAsync("level1", LoadSceneMode::Additive);
  heldLoad->setAllowSceneActivation(false);
  auto heldUnload = scenes.unloadSceneAsync("level2");
  heldUnload->setAllowSceneActivation(false);
  auto later = scenes.loadSceneAsync("level1", LoadSceneMode::Additive);
  app.step(0.02);
  app.step(0.02);
  EXPECT_FLOAT_EQ(heldLoad->progress(), 0.9f);
  EXPECT_FALSE(later->isDone()) << "held by its owner: the queue waits";

  // Releasing the last reference leaves nobody who could allow the activation, so the queue drops
  // the operation instead of waiting forever.
  heldLoad.reset();  // its owner is gone
  app.step(0.02);
  app.step(0.02);
  EXPECT_FALSE(later->isDone()) << "the held unload, still owned, now holds the queue";
  EXPECT_FALSE(scenes.isLoaded("level1"));

  // Now the unload goes the same way, and two steps are enough for `later`: one to read its
  // content, one to activate it.
  heldUnload.reset();
  app.step(0.02);
  app.step(0.02);
  EXPECT_TRUE(later->isDone());
  // The dropped load activated nothing, the dropped unload removed nothing.
  EXPECT_EQ(loadedNames(), (std::vector<std::string>{"menu", "level2", "level1"}));
}

TEST_F(Scenes, AsyncLoadActivatesOnTheFrameAfterItsContentIsRead) {
  scenes.loadScene("menu");
  auto op = scenes.loadSceneAsync("level1", LoadSceneMode::Additive);
  app.step(0.02);
  // The first step only reads the content, which shows as 0.9; the scene comes in on the second,
  // even with nothing holding it.
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  app.step(0.02);
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(loadedNames(), (std::vector<std::string>{"menu", "level1"}));
  EXPECT_EQ(scenes.activeScene()->name(), "menu");

  QuietErrors quiet;
  // The name is in the build list, so an operation is handed out, unlike for an unknown name. The
  // missing content is noticed in the step: the operation ends done, with no scene and one error.
  // Its mode is Single, yet the loaded scenes stay.
  auto broken = scenes.loadSceneAsync("unbuilt");
  ASSERT_NE(broken, nullptr);
  app.step(0.02);
  EXPECT_TRUE(broken->isDone());
  EXPECT_EQ(broken->scene(), nullptr);
  EXPECT_EQ(quiet.errors().size(), 1u);
  EXPECT_EQ(loadedNames(), (std::vector<std::string>{"menu", "level1"}));
}

TEST_F(Scenes, AnOperationWhoseSceneIsGoneReadsNull) {
  scenes.loadScene("menu");
  auto load = scenes.loadSceneAsync("level1", LoadSceneMode::Additive);
  auto unload = scenes.unloadSceneAsync("menu");
  app.step(0.02);
  app.step(0.02);
  // Two steps see both operations through, the unload queued behind the load.
  ASSERT_TRUE(load->isDone() && unload->isDone());
  EXPECT_EQ(unload->scene(), nullptr);
  ASSERT_NE(load->scene(), nullptr);
  EXPECT_EQ(load->scene()->name(), "level1");

  // Unloaded by a later load, even one that brings back a scene of the same name: the
  // operation's scene is not that one.
  ASSERT_TRUE(scenes.loadScene("level1"));
  ASSERT_TRUE(scenes.isLoaded("level1"));
  // The operation stands for the particular scene it loaded, not for the name, so the new level1
  // does not answer for the old one.
  EXPECT_EQ(load->scene(), nullptr);
}

TEST_F(Scenes, ALoadAskedForDuringAFrameWaitsForItsEnd) {
  scenes.loadScene("menu");
  test::Recorder& menu = *scenes.getSceneByName("menu")->findObjectOfType<test::Recorder>();
  // Starts as true so that the test also fails if the hook never runs.
  bool loadedDuringTheFrame = true;
  menu.onFrameDo = [&](test::Recorder& self) {
    // True here means the request was accepted. The swap waits until the frame's hooks are
    // through, because it destroys the very component that is calling.
    EXPECT_TRUE(self.app().scenes().loadScene("level1"));
    loadedDuringTheFrame = self.app().scenes().isLoaded("level1");
    log.add(self.who() + ".still here");  // the caller is intact after the call
  };
  log.take();
  app.step(0.02);
  EXPECT_FALSE(loadedDuringTheFrame);
  EXPECT_EQ(log.take(),
            (Lines{"menu.start", "menu.physics", "menu.frame", "menu.still here", "menu.late",
                   "menu.disable", "menu.destroy", "level1.create", "level1.enable"}));
  EXPECT_EQ(loadedNames(), (std::vector<std::string>{"level1"}));
  // Level1 came in after the previous frame's ticks, so its start falls into this one.
  app.step(0.02);
  EXPECT_EQ(log.take(), (Lines{"level1.start", "level1.physics", "level1.frame", "level1.late"}));
}

TEST_F(Scenes, ASceneThatLoadsAnotherWhileItIsBuiltIsCompletedFirst) {
  // A boot scene whose first component moves straight on to the menu.
  struct Boot : test::Recorder {
    using Recorder::Recorder;
    void onCreate() override {
      // Called first so that "boot.create" is logged before the request for the next scene.
      Recorder::onCreate();
      app().scenes().loadScene("menu");
    }
  };
  scenes.registerScene("boot", [this](Scene& scene) {
    scene.createObject("boot").addComponent<Boot>(log, "boot");
    addRecorder(scene, "boot2");  // the build goes on after the request
  });
  scenes.setBuildList({"boot", "menu"});
  // One call without a step covers both loads: the build of boot runs to its end, boot2 included,
  // and then the waiting request replaces it with menu. The boot scene is torn down object by
  // object, each disabled and destroyed before the next.
  ASSERT_TRUE(scenes.loadScene("boot"));
  EXPECT_EQ(log.take(), (Lines{"boot.create", "boot.enable", "boot2.create", "boot2.enable",
                               "boot.disable", "boot.destroy", "boot2.disable", "boot2.destroy",
                               "menu.create", "menu.enable"}));
  EXPECT_EQ(loadedNames(), (std::vector<std::string>{"menu"}));
}

}  // namespace
