// Event objects and the small components that bind events, variables and references to authored
// events, plus the randomising components and the utility asset.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/read_context.hpp"
#include "engine/assets/scene_reader.hpp"
#include "engine/assets/type_registry.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite.hpp"
#include "engine/yarn/dialogue_runner.hpp"
#include "engine/yarn/yarn_program.hpp"
#include "game/bindings/animation_event_repeater.hpp"
#include "game/bindings/bool_change_event.hpp"
#include "game/bindings/compare_variable_object.hpp"
#include "game/bindings/event_object.hpp"
#include "game/bindings/event_subscriber.hpp"
#include "game/bindings/expose_lifecycle_events.hpp"
#include "game/bindings/variable_change_event.hpp"
#include "game/dialogue/dialogue_runner_variable.hpp"
#include "game/dialogue/yarn_program_variable.hpp"
#include "game/shop/skin_variable.hpp"
#include "game/utility/random_from_collection.hpp"
#include "game/utility/randomize_child_order.hpp"
#include "game/utility/randomize_transform.hpp"
#include "game/utility/utility_object.hpp"
#include "game/variables/bool_variable.hpp"
#include "game/variables/camera_variable.hpp"
#include "game/variables/color_variable.hpp"
#include "game/variables/empty_scriptable_object_variable.hpp"
#include "game/variables/int_variable.hpp"
#include "game/variables/sprite_variable.hpp"
#include "game/variables/transform_variable.hpp"
#include "game/variables/vector3_variable.hpp"

namespace common::variables {
namespace {

/// A target for authored calls that records what reaches it.
struct ChangeProbe : engine::Component {
  // Null pointers are kept as well, in the order they arrive, because the test that uses this list
  // expects a null as its first entry.
  std::vector<engine::Object*> taken;
  int pings = 0;
  void take(engine::Object* object) { taken.push_back(object); }
  void ping() { ++pings; }
  // The names given here are the strings that authored calls put in their "method" field, so
  // renaming one also means changing the scene text further down.
  static void reflect(engine::TypeInfo<ChangeProbe>& t) {
    t.method("take", &ChangeProbe::take).method("ping", &ChangeProbe::ping);
  }
};

}  // namespace
}  // namespace common::variables

// Stands between the two namespace blocks because the registration is written at global scope. The
// quoted name is what the scene text uses as the component's "type" and as part of a call's
// target.
ENGINE_REGISTER(common::variables::ChangeProbe, "ChangeProbe")

namespace common::variables {
namespace {

// Silences the log's echo for as long as the object lives, while capture records what is logged.
// The destructor turns the echo on without looking at its earlier state, so when two of these
// overlap, the first to go ends the silence for both.
struct QuietLog {
  QuietLog() { engine::Log::setEcho(false); }
  ~QuietLog() { engine::Log::setEcho(true); }
  engine::LogCapture capture;
};

// A scene with one object whose components are added while it is inactive, so that their fields
// are set before their first enable, as a content file does.
class Bound : public ::testing::Test {
 protected:
  // The order of these three members matters: scene is initialised from app and object from scene,
  // and they are torn down in reverse.
  engine::Application app;
  engine::Scene& scene = app.scenes().createScene("bound");
  engine::SceneObject& object = scene.createObject("object");
  void SetUp() override { object.setActive(false); }
};

// --- Event objects -----------------------------------------------------------------------------

TEST_F(Bound, AnEventObjectWithNobodyListeningDoesNothing) {
  // The first raise has no listener at all, the second a listener that does nothing. Returning
  // from both is the whole check.
  EventObject event;
  event.Invoke();
  event.Event.add([] {});
  event.Invoke();
}

// The response needs two things at once, an enabled component and a condition that holds. The test
// changes one of them at a time, so that a wrong count points to the one that failed.
TEST_F(Bound, ASubscriberFiresWhileEnabledAndOnlyWhileItsConditionHolds) {
  EventObject event;
  IntVariable level;
  auto& subscriber = object.addComponent<EventSubscriber>();
  subscriber.setEventObject(&event);
  BoolReference atLeastTwo;
  // The condition reads level again at each raise instead of keeping a result: the same subscriber
  // stays quiet before level is 2, fires at 2 and is quiet again at 1.
  atLeastTwo.SetComparison(&level, BoolReferenceBase::Comparator::IsGreaterEquals, 2);
  subscriber.setCondition(true, atLeastTwo);
  int fired = 0;
  subscriber.response().addListener([&] { ++fired; });
  object.setActive(true);

  event.Invoke();
  EXPECT_EQ(fired, 0);
  // Reaching the threshold fires nothing by itself. The two raises that follow account for the
  // count of 2.
  level.SetValue(2);
  event.Invoke();
  event.Invoke();
  EXPECT_EQ(fired, 2);
  level.SetValue(1);
  event.Invoke();
  EXPECT_EQ(fired, 2);

  // With level at 5 the condition holds, so only the disabled component can keep the next raise
  // from counting.
  level.SetValue(5);
  subscriber.setEnabled(false);
  event.Invoke();
  EXPECT_EQ(fired, 2);
  subscriber.setEnabled(true);
  event.Invoke();
  EXPECT_EQ(fired, 3);
}

// The first subscriber's response switches the second off while the raise is still going through
// its listeners. The second must therefore be passed over even though it was listening when the
// raise began. This relies on the first being reached before the second, which is why they are
// added in that order.
TEST_F(Bound, ASubscriberDisabledByAnEarlierListenerOfTheSameRaiseStaysQuiet) {
  EventObject event;
  auto& first = object.addComponent<EventSubscriber>();
  auto& second = object.addComponent<EventSubscriber>();
  first.setEventObject(&event);
  second.setEventObject(&event);
  int secondFired = 0;
  first.response().addListener([&] { second.setEnabled(false); });
  second.response().addListener([&] { ++secondFired; });
  object.setActive(true);
  event.Invoke();
  EXPECT_EQ(secondFired, 0);
}

// --- Change events -----------------------------------------------------------------------------

TEST_F(Bound, AVariableChangeEventStartsInLineAndPassesEachNewValue) {
  // The 4 is set before the component is enabled and is heard on enabling, the 7 is heard as a
  // change, and the 8 comes after disabling and is missed.
  IntVariable coins;
  coins.SetValue(4);
  auto& changes = object.addComponent<IntVariableChangeEvent>();
  changes.setVariable(&coins);
  std::vector<int> heard;
  changes.onChange().addListener([&](int v) { heard.push_back(v); });
  object.setActive(true);
  coins.SetValue(7);
  changes.setEnabled(false);
  coins.SetValue(8);
  EXPECT_EQ(heard, (std::vector<int>{4, 7}));
}

/// The form content names `name` follows `variable`: the current value on enable, then each
/// new one.
template <class Form, class V, class T>
void expectFollows(engine::Scene& scene, const char* name, V& variable, T first, T second) {
  SCOPED_TRACE(name);
  const engine::TypeDescriptor* type = engine::TypeRegistry::instance().find(name);
  // A failed ASSERT returns from this helper only. That keeps the null type from being read below,
  // and the caller still goes on to its next form.
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(type->type, std::type_index(typeid(Form)));
  engine::SceneObject& object = scene.createObject(name);
  object.setActive(false);
  auto& form = object.addComponent<Form>();
  form.setVariable(&variable);
  using Arg = typename Form::Arg::type;
  // What listeners receive can differ in type from what the variable stores. Form::Arg names the
  // received type and its from() converts a stored value, so the expected list is built through
  // the same conversion.
  std::vector<Arg> heard;
  form.onChange().addListener([&](Arg value) { heard.push_back(value); });
  // The first value is set while the object is inactive, so it can only be heard through enabling.
  // The second is set afterwards and is heard as a change, which makes exactly two entries.
  variable.SetValue(first);
  object.setActive(true);
  variable.SetValue(second);
  EXPECT_EQ(heard, (std::vector<Arg>{Form::Arg::from(first), Form::Arg::from(second)}));
}

// Each block pairs a variable with the form that follows it and two different values. A new
// variable type needs a block of its own here, since nothing in the test goes through the registry
// to find forms that were left out.
TEST_F(Bound, EveryVariableTypeHasAChangeEventContentCanPlace) {
  using engine::Ref;
  BoolVariable flag;
  expectFollows<BoolVariableChangeEvent>(scene, "BoolVariableChangeEvent", flag, true, false);
  ColorVariable tint;
  expectFollows<ColorVariableChangeEvent>(scene, "ColorVariableChangeEvent", tint,
                                          engine::Color{1, 0, 0, 1}, engine::Color{0, 0, 1, 0.5f});
  Vector3Variable spot;
  expectFollows<Vector3VariableChangeEvent>(scene, "Vector3VariableChangeEvent", spot,
                                            engine::Vec3{1, 2, 3}, engine::Vec3{-4, 0, 6});

  // These two objects lend their transforms as values and carry the camera and the dialogue runner
  // added below. They are inactive so that those components are added without being enabled.
  engine::SceneObject& a = scene.createObject("a");
  engine::SceneObject& b = scene.createObject("b");
  a.setActive(false);
  b.setActive(false);
  TransformVariable follow;
  expectFollows<TransformVariableChangeEvent>(scene, "TransformVariableChangeEvent", follow,
                                              Ref<engine::Transform>(&a.transform()),
                                              Ref<engine::Transform>(&b.transform()));
  // The second value is an empty reference, so this also checks that clearing a variable is passed
  // on as a change. The dialogue runner below is treated the same way.
  CameraVariable camera;
  expectFollows<CameraVariableChangeEvent>(scene, "CameraVariableChangeEvent", camera,
                                           Ref<engine::Camera>(&a.addComponent<engine::Camera>()),
                                           Ref<engine::Camera>());
  engine::render::Sprite icon, badge;
  SpriteVariable sprite;
  expectFollows<SpriteVariableChangeEvent>(scene, "SpriteVariableChangeEvent", sprite,
                                           Ref<engine::render::Sprite>(&icon),
                                           Ref<engine::render::Sprite>(&badge));
  EmptyScriptableObject one, two;
  EmptyScriptableObjectVariable token;
  expectFollows<EmptyScriptableObjectVariableChangeEvent>(
      scene, "EmptyScriptableObjectVariableChangeEvent", token, Ref<EmptyScriptableObject>(&one),
      Ref<EmptyScriptableObject>(&two));
  project::dialogue::DialogueRunnerVariable runner;
  expectFollows<project::dialogue::DialogueRunnerVariableChangeEvent>(
      scene, "DialogueRunnerVariableChangeEvent", runner,
      Ref<engine::yarn::DialogueRunner>(&b.addComponent<engine::yarn::DialogueRunner>()),
      Ref<engine::yarn::DialogueRunner>());
  engine::yarn::YarnProgram chat, epilogue;
  project::dialogue::YarnProgramVariable program;
  expectFollows<project::dialogue::YarnProgramVariableChangeEvent>(
      scene, "YarnProgramVariableChangeEvent", program, Ref<engine::yarn::YarnProgram>(&chat),
      Ref<engine::yarn::YarnProgram>(&epilogue));
  project::Skin ronin, jade;
  project::Skin::SkinVariableBase skin;
  expectFollows<project::SkinVariableChangeEvent>(scene, "SkinVariableChangeEvent", skin,
                                                  Ref<project::Skin>(&ronin),
                                                  Ref<project::Skin>(&jade));
}

TEST_F(Bound, ChangeEventsHandTheirValueToAuthoredCalls) {
  // Objects go to a method taking an object, flags to SetActive; a vector, which authored calls
  // cannot carry, still calls a method without an argument on each change.
  QuietLog quiet;
  // The context counts the errors met while reading, which are checked apart from those that go to
  // the log.
  engine::ReadContext ctx("content/scenes/test.scene.json", nullptr);
  engine::readSceneObjects(scene, engine::Json::parse(R"({"objects": [
    {"id": 1, "name": "Probe", "components": [{"type": "ChangeProbe"}]},
    {"id": 2, "name": "Banner", "active": false},
    {"id": 3, "name": "Events", "active": false, "components": [
      {"type": "TransformVariableChangeEvent",
       "_onChange": [{"target": {"object": 1, "component": "ChangeProbe"}, "method": "take"}]},
      {"type": "BoolVariableChangeEvent",
       "_onChange": [{"target": {"object": 2}, "method": "SetActive"}]},
      {"type": "Vector3VariableChangeEvent",
       "_onChange": [{"target": {"object": 1, "component": "ChangeProbe"}, "method": "ping"}]}]}
  ]})"),
                           ctx);
  // Checked before anything is raised, so that a call that could not be read shows up here and not
  // as a missing value later.
  EXPECT_EQ(ctx.errorCount(), 0u);
  EXPECT_TRUE(quiet.capture.errors().empty());
  engine::SceneObject& events = *scene.findObject("Events", true);
  TransformVariable follow;
  BoolVariable shown;
  Vector3Variable spot;
  // The scene text has Events inactive, which leaves time to attach the variables before the first
  // enable. Each component then has a current value to pass on when it is activated.
  events.getComponent<TransformVariableChangeEvent>()->setVariable(&follow);
  events.getComponent<BoolVariableChangeEvent>()->setVariable(&shown);
  events.getComponent<Vector3VariableChangeEvent>()->setVariable(&spot);
  // Enabling already makes one round of calls with the starting values: take gets null, SetActive
  // gets false and ping runs once.
  events.setActive(true);

  auto& probe = *scene.findObject("Probe")->getComponent<ChangeProbe>();
  engine::SceneObject& banner = *scene.findObject("Banner", true);
  follow.SetValue(engine::Ref<engine::Transform>(&probe.transform()));
  shown.SetValue(true);
  spot.SetValue({1, 2, 3});
  // The null comes from enabling and the transform from the change. The two pings have the same
  // two causes, as the vector was set only once.
  EXPECT_EQ(probe.taken, (std::vector<engine::Object*>{nullptr, &probe.transform()}));
  EXPECT_TRUE(banner.activeSelf());
  EXPECT_EQ(probe.pings, 2);
  // Banner has to be switched on before this, because it began inactive and a false that never
  // arrived would look the same.
  shown.SetValue(false);
  EXPECT_FALSE(banner.activeSelf());
}

// Enabling counts as an announcement of the current value, false as well as true. The general
// event comes before the one for the particular value, and the expected lists fix that order.
TEST_F(Bound, ABoolChangeEventEnabledWhileFalseFiresTheFalseEventsAtOnce) {
  BoolVariable flag;
  auto& changes = object.addComponent<BoolChangeEvent>();
  changes.reference().SetVariable(&flag);
  std::vector<std::string> heard;
  changes.onChange().addListener(
      [&](bool v) { heard.push_back(v ? "change:true" : "change:false"); });
  changes.onValueChangedToTrue().addListener([&] { heard.push_back("true"); });
  changes.onValueChangedToFalse().addListener([&] { heard.push_back("false"); });
  object.setActive(true);
  EXPECT_EQ(heard, (std::vector<std::string>{"change:false", "false"}));
  flag.SetValue(true);
  EXPECT_EQ(heard, (std::vector<std::string>{"change:false", "false", "change:true", "true"}));
}

// Two tokens are equal only when they are the same object; wanted and other are built alike and
// still differ.
TEST_F(Bound, CompareVariableObjectTellsTokenIdentityBothWays) {
  EmptyScriptableObject wanted, other;
  auto doomed = std::make_unique<EmptyScriptableObject>();
  EmptyScriptableObjectVariable current;
  current.SetValue(&other);
  auto& compare = object.addComponent<CompareVariableObject>();
  compare.reference().SetVariable(&current);
  compare.setCompareTo(&wanted);
  std::vector<std::pair<bool, bool>> heard;  // (equals argument, not-equals argument)
  // This listener opens a new pair and the next one writes into the last pair. The equals event
  // must therefore fire before the not-equals event, or back() would be called on an empty list
  // the first time.
  compare.onEquals().addListener([&](bool b) { heard.push_back({b, !b}); });
  compare.onNotEquals().addListener([&](bool b) { heard.back().second = b; });
  object.setActive(true);
  // The pairs come about in this order: other on enabling gives false and true, wanted gives true
  // and false, and doomed gives false and true while it is still alive.
  current.SetValue(&wanted);
  current.SetValue(doomed.get());
  // Destroying the token raises no change event, so the comparison is run by hand on the next line
  // and adds the fourth pair.
  doomed.reset();
  compare.OnValueChanged(nullptr, current.Value());  // a destroyed token is no live one
  const std::vector<std::pair<bool, bool>> expected = {
      {false, true}, {true, false}, {false, true}, {false, true}};
  EXPECT_EQ(heard, expected);
}

// --- Lifecycle and animation events ------------------------------------------------------------

TEST_F(Bound, LifecycleEventsFollowTheComponentsLife) {
  auto& events = object.addComponent<ExposeLifecycleEvents>();
  std::vector<std::string> heard;
  events.onAwakeEvent().addListener([&] { heard.push_back("awake"); });
  events.onEnableEvent().addListener([&] { heard.push_back("enable"); });
  events.onStartEvent().addListener([&] { heard.push_back("start"); });
  events.onDisableEvent().addListener([&] { heard.push_back("disable"); });
  events.onDestroyEvent().addListener([&] { heard.push_back("destroy"); });
  // Awake and enable need only the activation. Start is heard by the end of the first step, and
  // disable and destroy by the end of the second, after the object has been handed to destroy.
  object.setActive(true);
  app.step(0.02);
  app.destroy(object);
  app.step(0.02);
  EXPECT_EQ(heard, (std::vector<std::string>{"awake", "enable", "start", "disable", "destroy"}));
}

TEST_F(Bound, AnAnimationEventRepeaterPassesTheEventsName) {
  auto& repeater = object.addComponent<AnimationEventRepeater>();
  std::vector<std::string> heard;
  repeater.onAnimationEvent.addListener([&](std::string name) { heard.push_back(name); });
  repeater.RepeatAnimationEvent("HideFinished");
  EXPECT_EQ(heard, std::vector<std::string>{"HideFinished"});
}

// --- Randomising -------------------------------------------------------------------------------

TEST_F(Bound, RandomizeChildOrderKeepsEveryChildAndDependsOnTheSeed) {
  std::vector<engine::SceneObject*> children;
  for (int i = 0; i < 8; ++i)
    children.push_back(&scene.createObject(std::to_string(i), &object.transform()));
  auto order = [&] {
    std::string names;
    for (engine::Transform* t : object.transform().children()) names += t->sceneObject().name();
    return names;
  };
  object.addComponent<RandomizeChildOrder>();
  // The shuffle runs on enabling and draws from the shared generator, so the seed has to be set
  // before the object is activated.
  engine::Random::shared().seed(7);
  object.setActive(true);
  const std::string first = order();
  // Sorting the names shows that no child was lost or doubled. The check after it needs seed 7 to
  // give an order other than the starting one, so a change to the generator or the shuffle may
  // call for another seed.
  std::string sorted = first;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, "01234567");
  EXPECT_NE(first, "01234567");

  // The same seed and the same starting order give the same shuffle.
  object.setActive(false);
  // Going upwards puts child 0 first, then child 1 behind it, and so on, which rebuilds 01234567.
  // Without this the second shuffle would start from the result of the first and end in a
  // different order.
  for (std::size_t i = 0; i < children.size(); ++i) children[i]->transform().setSiblingIndex(i);
  engine::Random::shared().seed(7);
  object.setActive(true);
  EXPECT_EQ(order(), first);
}

TEST_F(Bound, RandomizeTransformDrawsEachAxisWithinItsBounds) {
  auto& randomize = object.addComponent<RandomizeTransform>();
  // Equal bounds pin an axis: x stays at 0 and z at -30, while y may fall between 10 and 20.
  randomize.setRange({0, 10, -30}, {0, 20, -30});
  // A new rotation is drawn on each enable, so the object is switched off at the end of every
  // round.
  for (int i = 0; i < 50; ++i) {
    object.setActive(true);
    const engine::Vec3 angles = object.transform().localEulerAngles();
    EXPECT_NEAR(angles.x, 0, 1e-3);
    EXPECT_GE(angles.y, 10 - 1e-3);
    EXPECT_LE(angles.y, 20 + 1e-3);
    // The same angle may be read back as -30 or as 330. A value that is not negative is brought
    // down by 360, so 330 becomes -30 and both readings pass.
    EXPECT_NEAR(angles.z < 0 ? angles.z : angles.z - 360, -30, 1e-3);
    object.setActive(false);
  }
}

TEST(RandomFromCollection, PicksEveryElementAndRefusesAnEmptyList) {
  const std::vector<int> list = {1, 2, 3};
  std::set<int> seen;
  // If the draws are even, the chance of missing a given one of the three elements in 200 tries is
  // (2/3)^200, far too small to matter.
  for (int i = 0; i < 200; ++i) seen.insert(RandomFromCollection::GetRandomElement(list));
  EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
  EXPECT_EQ(RandomFromCollection::GetRandomElement(std::vector<int>{9}), 9);

  QuietLog log;
  // With nothing to choose from, the call returns a zero int and logs one error instead of
  // indexing into the list.
  EXPECT_EQ(RandomFromCollection::GetRandomElement(std::vector<int>{}), 0);
  EXPECT_EQ(log.capture.errors().size(), 1u);
}

// --- UtilityObject -----------------------------------------------------------------------------

class Urls : public ::testing::Test {
 protected:
  void SetUp() override {
    // Takes the place of the real opener, so no test here starts a browser or mail program.
    // Returning true reports the address as opened.
    UtilityObject::SetUrlOpener([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
  }
  // The opener captures this fixture but is held statically, so it has to be replaced before the
  // fixture is destroyed.
  void TearDown() override { UtilityObject::SetUrlOpener({}); }
  std::vector<std::string> opened;
  QuietLog log;
};

TEST_F(Urls, OnlyWebAndMailAddressesAreOpened) {
  struct Case {
    const char* url;
    bool opens;
  };
  // The accepted rows show that the scheme is matched without regard to case. The refused ones
  // cover other schemes, a missing scheme or host, and blanks or line breaks anywhere, including
  // in front.
  const Case cases[] = {
      {"https://example.com/privacy", true},
      {"HTTP://example.com", true},
      {"mailto:support@example.com", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://example.com", false},
      {"https://", false},
      {"https://example.com/a b", false},
      {"https://example.com/\n--flag", false},
      {"example.com", false},
      {"", false},
      {" https://example.com", false},
  };
  UtilityObject utility;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    // Both records are emptied for each row, so that the counts below belong to this address
    // alone: one opening and no error, or no opening and one error.
    opened.clear();
    log.capture.clear();
    utility.OpenURL(c.url);
    EXPECT_EQ(opened.size(), c.opens ? 1u : 0u);
    EXPECT_EQ(log.capture.errors().size(), c.opens ? 0u : 1u);
  }
}

TEST_F(Urls, OpenUrlTakesTheAddressFromAStringVariable) {
  UtilityObject utility;
  StringVariable url;
  url.SetValue("https://example.com/store");
  utility.OpenUrl(&url);
  // A variable without a string and a null variable are both refused with one error each, which
  // makes the two errors counted below.
  url.SetValue(std::nullopt);
  utility.OpenUrl(&url);
  utility.OpenUrl(nullptr);
  EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/store"});
  EXPECT_EQ(log.capture.errors().size(), 2u);
}

}  // namespace
}  // namespace common::variables
