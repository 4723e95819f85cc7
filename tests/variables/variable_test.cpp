/*
 * Checks how the variable types announce changes, load their defaults, do arithmetic and expose
 * themselves to the type registry. Most tests follow one path: put a variable into a start state,
 * attach a recorder, perform one operation, then compare the recorded old and new pairs with the
 * value that is left. Whatever happens before the recorder is attached goes uncounted, so the
 * order of these steps is part of each test. Field loading and authored calls go through the
 * registry's descriptors, by name, rather than through the C++ members.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/read_context.hpp"
#include "engine/assets/type_registry.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "game/variables/bool_variable.hpp"
#include "game/variables/color_variable.hpp"
#include "game/variables/empty_scriptable_object_variable.hpp"
#include "game/variables/float_variable.hpp"
#include "game/variables/int_variable.hpp"
#include "game/variables/string_variable.hpp"
#include "game/variables/transform_variable.hpp"
#include "game/variables/vector3_variable.hpp"

namespace common::variables {
namespace {

using engine::Color;
using engine::Ref;
using engine::Vec3;

// Listens to both events of a variable for as long as it lives.
template <class V>
class Recorder {
 public:
  using T = typename V::ValueType;
  // Both listeners capture this, so a recorder has to stay at the address where it was built.
  explicit Recorder(V& v) : v_(v) {
    typedToken_ = v.EventValueChanged.add([this](const T& o, const T& n) {
      typed.push_back({o, n});
    });
    untypedToken_ =
        v.EventValueAsObjectChanged.add([this](const BoxedValue& o, const BoxedValue& n) {
          untyped.push_back({o, n});
        });
  }
  // Unsubscribes through the reference, so the variable must outlive its recorder. Declaring the
  // recorder after the variable ensures that, since locals are destroyed in reverse order.
  ~Recorder() {
    v_.EventValueChanged.remove(typedToken_);
    v_.EventValueAsObjectChanged.remove(untypedToken_);
  }

  // Old and new value of each call, in the order the calls arrived. With nested writes that is not
  // the order in which the writes began.
  std::vector<std::pair<T, T>> typed;
  std::vector<std::pair<BoxedValue, BoxedValue>> untyped;

 private:
  V& v_;
  engine::EventToken typedToken_, untypedToken_;
};

// Sets a field the way a content file does, by its JSON key.
template <class V>
void readField(V& v, const char* field, const engine::Json& json) {
  // A failed ASSERT here leaves only this helper; the calling test carries on with the field
  // unset.
  const engine::TypeDescriptor* type = engine::TypeRegistry::instance().of<V>();
  ASSERT_NE(type, nullptr);
  const engine::FieldInfo* info = type->findField(field);
  ASSERT_NE(info, nullptr) << field;
  engine::ReadContext ctx("test.json", nullptr);
  info->read(&v, json, ctx);
  // A value the reader rejects is reported through the context, so the count is what shows that
  // the JSON was accepted.
  EXPECT_EQ(ctx.errorCount(), 0u) << field;
}

struct EventCounts {
  std::size_t typed = 0, untyped = 0;
};

// Writes `first`, then counts the events of writing `second` over it.
template <class V>
EventCounts countSecondWrite(typename V::ValueType first, typename V::ValueType second) {
  V v;
  // Written before the recorder exists, so a first value that differs from the variable's initial
  // one adds nothing to the counts.
  v.SetValue(std::move(first));
  Recorder<V> r(v);
  v.SetValue(std::move(second));
  return {r.typed.size(), r.untyped.size()};
}

// One expected count serves both events, so a case fails if the typed and the untyped event
// disagree. For example, 7 over 7 must give 0 and 0, false over true 1 and 1.
TEST(Variable, WriteRaisesBothEventsExactlyWhenTheValueChanges) {
  engine::Application app;
  engine::Scene& scene = app.scenes().createScene("variables");
  Ref<engine::Transform> transform = &scene.createObject("a").transform();
  Ref<engine::Transform> other = &scene.createObject("b").transform();
  // Two objects of the same type with nothing set on either: the "other token" case expects an
  // event, so references are compared by identity, not by content.
  EmptyScriptableObject tokenA, tokenB;
  // NaN is unequal to itself under ==, so a plain comparison would see a change on each write. The
  // NaN case expects none.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  using S = std::optional<std::string>;

  struct Case {
    const char* name;
    // Hides the variable's type, so that cases for different variables fit in one table. The write
    // runs only when the loop calls it, inside that case's trace.
    std::function<EventCounts()> run;
    std::size_t events;  // of each kind
  };
  const Case cases[] = {
      {"true over true", [] { return countSecondWrite<BoolVariable>(true, true); }, 0},
      {"false over true", [] { return countSecondWrite<BoolVariable>(true, false); }, 1},
      {"7 over 7", [] { return countSecondWrite<IntVariable>(7, 7); }, 0},
      {"NaN over NaN", [&] { return countSecondWrite<FloatVariable>(nan, nan); }, 0},
      {"equal string",
       [] { return countSecondWrite<StringVariable>(S("abc"), S(std::string("ab") + "c")); }, 0},
      {"null over null", [] { return countSecondWrite<StringVariable>(S(), S()); }, 0},
      {"empty over null", [] { return countSecondWrite<StringVariable>(S(), S("")); }, 1},
      {"text over null", [] { return countSecondWrite<StringVariable>(S(), S("abc")); }, 1},
      {"null over text", [] { return countSecondWrite<StringVariable>(S("abc"), S()); }, 1},
      {"equal colour",
       [] { return countSecondWrite<ColorVariable>(Color(1, 0, 0, 1), Color(1, 0, 0, 1)); }, 0},
      {"colour alpha",
       [] { return countSecondWrite<ColorVariable>(Color(1, 0, 0, 1), Color(1, 0, 0, 0.5f)); }, 1},
      {"equal vector",
       [] { return countSecondWrite<Vector3Variable>(Vec3(1, 2, 3), Vec3(1, 2, 3)); }, 0},
      {"vector z", [] { return countSecondWrite<Vector3Variable>(Vec3(1, 2, 3), Vec3(1, 2, 4)); },
       1},
      {"same transform", [&] { return countSecondWrite<TransformVariable>(transform, transform); },
       0},
      {"other transform", [&] { return countSecondWrite<TransformVariable>(transform, other); }, 1},
      {"null over transform",
       [&] { return countSecondWrite<TransformVariable>(transform, nullptr); }, 1},
      {"transform over null",
       [&] { return countSecondWrite<TransformVariable>(nullptr, transform); }, 1},
      {"same token",
       [&] { return countSecondWrite<EmptyScriptableObjectVariable>(&tokenA, &tokenA); }, 0},
      {"other token",
       [&] { return countSecondWrite<EmptyScriptableObjectVariable>(&tokenA, &tokenB); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EventCounts counts = c.run();
    EXPECT_EQ(counts.typed, c.events);
    EXPECT_EQ(counts.untyped, c.events);
  }
}

// A variable does not keep its object alive. Once the object is gone the stored reference counts
// as null, so writing null over it is no change and raises nothing.
TEST(Variable, DestroyedObjectReadsAsNull) {
  EmptyScriptableObjectVariable v;
  auto token = std::make_unique<EmptyScriptableObject>();
  v.SetValue(token.get());
  // Destroys the object while the variable still refers to it.
  token.reset();
  Recorder r(v);
  v.SetValue(nullptr);
  EXPECT_TRUE(r.typed.empty());
  EXPECT_TRUE(v.GetValueAsObject().isNull());
}

// An absent string is boxed as null, both as the old value of the first write and as the new value
// of the second.
TEST(Variable, UntypedEventBoxesNullAndText) {
  StringVariable v;
  Recorder r(v);
  v.SetValue("abc");
  v.SetValue(std::nullopt);
  ASSERT_EQ(r.untyped.size(), 2u);
  EXPECT_TRUE(r.untyped[0].first.isNull());
  EXPECT_EQ(r.untyped[0].second, BoxedValue("abc"));
  EXPECT_EQ(r.untyped[1].first, BoxedValue("abc"));
  EXPECT_TRUE(r.untyped[1].second.isNull());
}

TEST(Variable, ListenerThatWritesAgainIsWhatTheOuterUntypedEventReports) {
  IntVariable v;
  // The nested write calls this listener again with 10, which fails the test for 5 and ends the
  // recursion.
  v.EventValueChanged.add([&](std::int32_t, std::int32_t now) {
    if (now == 5) v.SetValue(10);
  });
  // Attached after the writing listener on purpose. Listeners run in the order they were added, so
  // the recorder hears the nested (5, 10) before the outer (0, 5).
  Recorder r(v);
  v.SetValue(5);
  EXPECT_EQ(v.Value(), 10);
  // The nested write finishes first; the outer one keeps its old value but reports the new one.
  const std::vector<std::pair<std::int32_t, std::int32_t>> typed = {{5, 10}, {0, 5}};
  EXPECT_EQ(r.typed, typed);
  ASSERT_EQ(r.untyped.size(), 2u);
  EXPECT_EQ(r.untyped[0], std::pair(BoxedValue(5), BoxedValue(10)));
  // The untyped event follows the typed one and boxes the value as it is by then, hence 10 and not
  // the 5 that was passed in.
  EXPECT_EQ(r.untyped[1], std::pair(BoxedValue(0), BoxedValue(10)));
}

TEST(Variable, LoadResetsToTheDefaultUnlessTheFlagIsCleared) {
  IntVariable reset;
  readField(reset, "_defaultValue", 3);
  // Differs from the default, so that the reset in onLoad is a visible change from 9 to 3.
  readField(reset, "_value", 9);
  Recorder r(reset);
  reset.onLoad();
  EXPECT_EQ(reset.Value(), 3);
  // The reset is an ordinary write: listeners attached before loading hear of it.
  EXPECT_EQ(r.typed, (std::vector<std::pair<std::int32_t, std::int32_t>>{{9, 3}}));

  IntVariable kept;
  // With the flag cleared, even an explicit ResetToDefaultValue does nothing, so the 9 survives
  // both calls below.
  readField(kept, "_resetToDefaultValue", false);
  readField(kept, "_defaultValue", 3);
  readField(kept, "_value", 9);
  Recorder k(kept);
  kept.onLoad();
  kept.ResetToDefaultValue();
  EXPECT_EQ(kept.Value(), 9);
  EXPECT_TRUE(k.typed.empty());
}

// Keeps its value elsewhere, as a stored variable does.
class ElsewhereInt : public IntVariable {
 public:
  // Neither override touches the base class's own field, so a base method that bypassed them would
  // leave the stored number unchanged.
  std::int32_t Value() const override { return stored; }
  void SetValue(std::int32_t v) override { stored = v; }
  std::int32_t stored = 5;
};

TEST(Variable, EverythingGoesThroughTheVirtualValue) {
  ElsewhereInt v;
  // Reads 5 through Value() and writes 8 through SetValue().
  v.Add(3);
  EXPECT_EQ(v.stored, 8);
  EXPECT_EQ(v.GetValueAsObject(), BoxedValue(8));
  v.ResetToDefaultValue();
  // No default was set, so the reset writes 0.
  EXPECT_EQ(v.stored, 0);
}

// The traces print these as numbers: Add is 0, Subtract 1, Multiply 2 and Divide 3.
enum class Op { Add, Subtract, Multiply, Divide };

// A is either a plain number or a pointer to a variable, and overload resolution picks the
// matching method. One table can thus drive both forms.
template <class V, class A>
void apply(V& v, Op op, A operand) {
  switch (op) {
    case Op::Add:
      v.Add(operand);
      break;
    case Op::Subtract:
      v.Subtract(operand);
      break;
    case Op::Multiply:
      v.Multiply(operand);
      break;
    case Op::Divide:
      v.Divide(operand);
      break;
  }
}

// Overflow wraps in 32 bits: 65536 times 65536 is 2^32, which leaves 0. Division truncates toward
// zero, so -7 / 2 is -3, not -4. Dividing by zero, or the minimum by -1, logs an error and keeps
// the old value, although multiplying the minimum by -1 wraps back to itself without one.
TEST(IntVariable, ArithmeticWrapsTruncatesAndRefusesWhatHasNoResult) {
  constexpr std::int32_t kMax = INT32_MAX, kMin = INT32_MIN;
  struct Case {
    std::int32_t start;
    Op op;
    std::int32_t operand;
    std::int32_t expected;
    bool error = false;
  };
  const Case cases[] = {
      {7, Op::Divide, 2, 3},
      {-7, Op::Divide, 2, -3},
      {7, Op::Divide, -2, -3},
      {10, Op::Subtract, 3, 7},
      {kMax, Op::Add, 1, kMin},
      {kMin, Op::Subtract, 1, kMax},
      {65536, Op::Multiply, 65536, 0},
      {kMin, Op::Multiply, -1, kMin},
      {5, Op::Add, 0, 5},
      {5, Op::Divide, 0, 5, true},
      {kMin, Op::Divide, -1, kMin, true},
  };
  for (const Case& c : cases) {
    for (bool viaVariable : {false, true}) {
      SCOPED_TRACE(::testing::Message() << c.start << " op" << static_cast<int>(c.op) << " "
                                        << c.operand << (viaVariable ? " (variable)" : ""));
      IntVariable v, operand;
      v.SetValue(c.start);
      operand.SetValue(c.operand);
      Recorder r(v);
      // Started after the setup, so that it holds just what the operation logs.
      engine::LogCapture log;
      if (viaVariable)
        apply(v, c.op, &operand);
      else
        apply(v, c.op, c.operand);
      EXPECT_EQ(v.Value(), c.expected);
      // An operation that gives back the start value is silent: 5 + 0 raises nothing, and neither
      // does a refused division.
      EXPECT_EQ(r.typed.size(), c.expected != c.start ? 1u : 0u);
      EXPECT_EQ(log.errors().size(), c.error ? 1u : 0u);
      EXPECT_EQ(operand.Value(), c.operand);
    }
  }
}

// The sum of 0.1f and 0.2f is expected to be exactly the float sum, so a result carried in double
// and compared later would not do.
TEST(FloatVariable, ArithmeticIsSinglePrecisionAndRaisesOnlyOnChange) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float start;
    Op op;
    float operand;
    float expected;
  };
  const Case cases[] = {
      {0.5f, Op::Multiply, 1, 0.5f}, {1, Op::Subtract, 0.25f, 0.75f},
      {1, Op::Divide, 4, 0.25f},     {0.1f, Op::Add, 0.2f, 0.1f + 0.2f},
      {nan, Op::Add, 1, nan},
  };
  for (const Case& c : cases) {
    for (bool viaVariable : {false, true}) {
      SCOPED_TRACE(::testing::Message() << c.start << " op" << static_cast<int>(c.op) << " "
                                        << c.operand << (viaVariable ? " (variable)" : ""));
      FloatVariable v, operand;
      v.SetValue(c.start);
      operand.SetValue(c.operand);
      Recorder r(v);
      if (viaVariable)
        apply(v, c.op, &operand);
      else
        apply(v, c.op, c.operand);
      // Compared boxed because NaN never equals itself as a float, while two boxed NaNs count as
      // equal.
      EXPECT_EQ(BoxedValue(v.Value()), BoxedValue(c.expected)) << v.Value();
      EXPECT_EQ(r.typed.size(), BoxedValue(c.start) == BoxedValue(c.expected) ? 0u : 1u);
    }
  }
}

TEST(Variable, MissingOperandLogsOneErrorAndChangesNothing) {
  for (Op op : {Op::Add, Op::Subtract, Op::Multiply, Op::Divide}) {
    SCOPED_TRACE(static_cast<int>(op));
    IntVariable i;
    FloatVariable f;
    i.SetValue(6);
    f.SetValue(6);
    Recorder ri(i);
    Recorder rf(f);
    engine::LogCapture log;
    // The cast makes the template deduce a variable pointer; a bare nullptr would deduce
    // std::nullptr_t instead.
    apply(i, op, static_cast<IntVariable*>(nullptr));
    apply(f, op, static_cast<FloatVariable*>(nullptr));
    EXPECT_EQ(i.Value(), 6);
    EXPECT_EQ(f.Value(), 6);
    EXPECT_TRUE(ri.typed.empty());
    EXPECT_TRUE(rf.typed.empty());
    // One error from the int variable and one from the float variable.
    EXPECT_EQ(log.errors().size(), 2u);
  }
}

// Overloads share a name, so the argument kind has to pick among them. Gives null if the type is
// unknown or has no such overload.
const engine::MethodInfo* findMethod(const char* type, const char* method, engine::ArgKind arg) {
  const engine::TypeDescriptor* d = engine::TypeRegistry::instance().find(type);
  if (!d) return nullptr;
  for (const engine::MethodInfo* m : d->findMethods(method))
    if (m->arg == arg) return m;
  return nullptr;
}

TEST(Variable, AuthoredEventsReachTheMethodsThroughTheRegistry) {
  using engine::ArgKind;
  using engine::MethodArg;
  const engine::MethodInfo* addInt = findMethod("IntVariable", "Add", ArgKind::Int);
  const engine::MethodInfo* addVariable = findMethod("IntVariable", "Add", ArgKind::Object);
  const engine::MethodInfo* setText = findMethod("StringVariable", "SetValue", ArgKind::String);
  const engine::MethodInfo* reset =
      findMethod("ColorVariable", "ResetToDefaultValue", ArgKind::None);
  ASSERT_TRUE(addInt && addVariable && setText && reset);

  IntVariable v, operand;
  operand.SetValue(4);
  EXPECT_TRUE(addInt->invoke(&v, MethodArg{3}));
  // Adds the operand's current value: 3 from the call before plus 4 makes 7.
  EXPECT_TRUE(addVariable->invoke(&v, MethodArg{Ref<engine::Object>(&operand)}));
  // Text is not converted to a number. The call is refused and the value stays at 7.
  EXPECT_FALSE(addInt->invoke(&v, MethodArg{std::string("3")}));
  EXPECT_EQ(v.Value(), 7);

  StringVariable s;
  EXPECT_TRUE(setText->invoke(&s, MethodArg{std::string("hi")}));
  EXPECT_EQ(s.Value(), "hi");
}

TEST(Variable, EveryTypeIsCreatableByName) {
  for (const char* name : {"BoolVariable", "IntVariable", "FloatVariable", "StringVariable",
                           "ColorVariable", "Vector3Variable", "TransformVariable",
                           "EmptyScriptableObject", "EmptyScriptableObjectVariable"}) {
    SCOPED_TRACE(name);
    const engine::TypeDescriptor* d = engine::TypeRegistry::instance().find(name);
    ASSERT_NE(d, nullptr);
    // The factory may be empty, and calling an empty one would throw, so it is tested first.
    ASSERT_TRUE(d->makeAsset);
    std::unique_ptr<engine::Asset> asset = d->makeAsset();
    EXPECT_TRUE(d->isInstance(asset.get()));
  }
}

}  // namespace
}  // namespace common::variables
