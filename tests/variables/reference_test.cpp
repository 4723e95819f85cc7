// References: a constant or a variable behind one field, the boolean reference's comparisons and
// condition trees, and the components bound to a reference.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/read_context.hpp"
#include "engine/assets/reflect.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "game/bindings/reference_behaviour.hpp"
#include "game/variables/bool_reference.hpp"
#include "game/variables/camera_reference.hpp"
#include "game/variables/float_variable.hpp"
#include "game/variables/int_reference.hpp"
#include "game/variables/string_reference.hpp"

namespace common::variables {
namespace {

using Comparator = BoolReferenceBase::Comparator;
using LogicOp = BoolReferenceBase::LogicalOperator;
using Changes = std::vector<std::pair<std::int32_t, std::int32_t>>;
using BoolChanges = std::vector<std::pair<bool, bool>>;

// Silences log output for the length of a test while still capturing the errors. The destructor
// restores it even when a fatal assertion leaves the test early. It sets echo to true whatever it
// was before, so two of these should not be nested.
struct QuietLog {
  QuietLog() { engine::Log::setEcho(false); }
  ~QuietLog() { engine::Log::setEcho(true); }
  engine::LogCapture capture;
};

// Appends an (old, new) pair to out for each change. The handler keeps a reference to out, so out
// must stay alive as long as changes can still be raised. The returned token is needed only by a
// test that wants to unsubscribe.
template <class R>
auto listen(R& reference,
            std::vector<std::pair<typename R::ValueType, typename R::ValueType>>& out) {
  return reference.AddEventValueChanged(
      [&out](const typename R::ValueType& o, const typename R::ValueType& n) {
        out.push_back({o, n});
      });
}

// An integer variable that counts how often it is read, to see short-circuits.
class CountedInt : public IntVariable {
 public:
  std::int32_t Value() const override {
    ++reads;
    return IntVariable::Value();
  }
  // Mutable because Value() is const and still has to count.
  mutable int reads = 0;
};

// --- Reference<T1, T2> -------------------------------------------------------------------------

TEST(Reference, AConstantNotifiesItsListenersOncePerRealChange) {
  IntReference ref(4);
  Changes changes;
  listen(ref, changes);
  // Writing the value already held is not a change, so of the three writes only 4 to 9 is
  // reported.
  ref.SetValue(4);
  ref.SetValue(9);
  ref.SetValue(9);
  EXPECT_FALSE(ref.UsesVariable());
  EXPECT_EQ(ref.Value(), 9);
  EXPECT_EQ(changes, (Changes{{4, 9}}));
}

TEST(Reference, AVariablesChangesReachEachListenerOnceEvenAfterLeavingAndComingBack) {
  IntVariable variable;
  IntReference ref(&variable);
  Changes first, second;
  // Adding the first listener hooks the reference up to its variable. Leaving and returning must
  // not hook it up twice, or each change would appear twice in the lists below.
  auto token = listen(ref, first);
  ref.RemoveEventValueChanged(token);  // the list is empty again...
  listen(ref, first);                  // ...and written again: no second forwarder
  listen(ref, second);
  variable.SetValue(3);
  ref.SetValue(5);  // through the reference: the variable raises, the forwarder passes it on
  ref.SetValue(5);
  EXPECT_EQ(variable.Value(), 5);
  // The variable starts at 0. The write to the variable gives {0, 3}, the write through the
  // reference {3, 5}, and the repeated 5 gives nothing.
  EXPECT_EQ(first, (Changes{{0, 3}, {3, 5}}));
  EXPECT_EQ(second, first);
}

TEST(Reference, ReadsTheLastValueSeenOnceItsVariableIsDestroyed) {
  auto variable = std::make_unique<IntVariable>();
  IntReference ref(variable.get());
  Changes changes;
  listen(ref, changes);
  variable->SetValue(12);
  EXPECT_EQ(ref.Value(), 12);
  variable.reset();
  // With its variable gone, the reference turns into a constant that holds 12. Its listeners stay,
  // so the next write is reported as a change from 12 to 13.
  EXPECT_FALSE(ref.UsesVariable());
  EXPECT_EQ(ref.Value(), 12);
  ref.SetValue(13);  // a constant now
  EXPECT_EQ(changes, (Changes{{0, 12}, {12, 13}}));
}

TEST(Reference, AReferenceThatDiesStopsListeningToItsVariable) {
  IntVariable variable;
  Changes changes;
  {
    IntReference ref(&variable);
    listen(ref, changes);
    variable.SetValue(1);
  }
  // The reference has taken its forwarder off the variable's event, so the write below has nobody
  // left to call.
  EXPECT_TRUE(variable.EventValueChanged.empty());
  variable.SetValue(2);  // would reach a dead reference
  EXPECT_EQ(changes, (Changes{{0, 1}}));

  // Dying in the middle of a raise: the forwarder already in flight does nothing.
  auto doomed = std::make_unique<IntReference>(&variable);
  Changes late;
  // Added before listen(), so it is called ahead of the reference's forwarder and destroys the
  // reference while the raise is still going on. With the two in the other order, the change would
  // be recorded before the reference died.
  variable.EventValueChanged.add([&](std::int32_t, std::int32_t) { doomed.reset(); });
  listen(*doomed, late);
  variable.SetValue(3);
  EXPECT_TRUE(late.empty());
}

TEST(Reference, ACopyTakesTheSetupButNotTheListeners) {
  IntVariable variable;
  IntReference original(&variable);
  Changes heard;
  listen(original, heard);
  IntReference copy = original;
  EXPECT_TRUE(copy.UsesVariable());
  EXPECT_TRUE(copy.EventValueChanged().empty());
  // Both references point at the same variable, so a write through the copy is seen by the
  // original. The copy brings no listener of its own, which is why the change is heard once.
  copy.SetValue(6);
  EXPECT_EQ(original.Value(), 6);
  EXPECT_EQ(heard, (Changes{{0, 6}}));  // once, from the original's own forwarder
}

TEST(Reference, NullAndEmptyStringsAreDifferentValues) {
  StringReference ref(std::optional<std::string>{});
  std::vector<std::pair<std::optional<std::string>, std::optional<std::string>>> changes;
  listen(ref, changes);
  // From null to "" is a change, "" to "" is not, and "" back to null is one again: two in total.
  ref.SetValue(std::string());
  ref.SetValue(std::string());
  ref.SetValue(std::nullopt);
  EXPECT_EQ(changes.size(), 2u);
}

// --- Comparisons -------------------------------------------------------------------------------

TEST(BoolReference, ComparisonsOfOrderedOperands) {
  IntVariable three, five;
  three.SetValue(3);
  five.SetValue(5);
  FloatVariable half;
  half.SetValue(0.5f);
  StringVariable apple, banana;
  apple.SetValue("apple");
  banana.SetValue("banana");
  BoolVariable no, yes;
  yes.SetValue(true);

  // Each case sets one pair of operands and is run with each of the six comparators. A plain
  // second value makes a constant operand; the cast to VariableBase* picks the form that takes a
  // second variable. For 3 against 5, NotEquals, IsLesser and IsLesserEquals are true and the
  // other three false.
  struct Case {
    const char* name;
    std::function<void(BoolReference&, Comparator)> setup;
    // Equals, NotEquals, IsGreater, IsLesser, IsGreaterEquals, IsLesserEquals
    bool expected[6];
  };
  const Case cases[] = {
      {"int 3 vs Int 3",
       [&](auto& r, Comparator c) { r.SetComparison(&three, c, 3); },
       {true, false, false, false, true, true}},
      {"int 3 vs int variable 5",
       [&](auto& r, Comparator c) {
         r.SetComparison(&three, c, static_cast<VariableBase*>(&five));
       },
       {false, true, false, true, false, true}},
      {"float 0.5 vs Float 0.25",
       [&](auto& r, Comparator c) { r.SetComparison(&half, c, 0.25f); },
       {false, true, true, false, true, false}},
      {"string apple vs String banana",
       [&](auto& r, Comparator c) { r.SetComparison(&apple, c, std::string("banana")); },
       {false, true, false, true, false, true}},
      {"string banana vs string variable apple",
       [&](auto& r, Comparator c) {
         r.SetComparison(&banana, c, static_cast<VariableBase*>(&apple));
       },
       {false, true, true, false, true, false}},
      {"bool true vs bool false (false comes first)",
       [&](auto& r, Comparator c) { r.SetComparison(&yes, c, static_cast<VariableBase*>(&no)); },
       {false, true, true, false, true, false}},
  };
  // Must keep the same order as the columns of expected, since both are indexed by i.
  const Comparator all[] = {Comparator::Equals,          Comparator::NotEquals,
                            Comparator::IsGreater,       Comparator::IsLesser,
                            Comparator::IsGreaterEquals, Comparator::IsLesserEquals};
  for (const Case& c : cases)
    for (int i = 0; i < 6; ++i) {
      SCOPED_TRACE(std::string(c.name) + ", comparator " + std::to_string(i));
      BoolReference ref;
      c.setup(ref, all[i]);
      EXPECT_EQ(ref.Value(), c.expected[i]);
    }
}

TEST(BoolReference, ComparisonsOfValuesWithoutOrderOnlyTellEquality) {
  engine::Application app;
  engine::Scene& scene = app.scenes().createScene("cameras");
  auto& cameraA = scene.createObject("cameraA").addComponent<engine::Camera>();
  CameraVariable first, second, other;
  first.SetValue(&cameraA);
  second.SetValue(&cameraA);
  other.SetValue(&scene.createObject("cameraB").addComponent<engine::Camera>());

  auto compare = [](VariableBase* a, Comparator c, VariableBase* b) {
    BoolReference ref;
    ref.SetComparison(a, c, b);
    return ref.Value();
  };
  EXPECT_TRUE(compare(&first, Comparator::Equals, &second));
  EXPECT_FALSE(compare(&first, Comparator::NotEquals, &second));
  EXPECT_FALSE(compare(&first, Comparator::IsGreater, &second));
  // False although both variables hold the same camera: a comparator that needs an order gives
  // false for values without one, even where equality alone would satisfy it.
  EXPECT_FALSE(compare(&first, Comparator::IsGreaterEquals, &second));
  EXPECT_FALSE(compare(&first, Comparator::Equals, &other));
  EXPECT_TRUE(compare(&first, Comparator::NotEquals, &other));
  // A missing second variable gives nothing, which equals no value.
  IntVariable three;
  three.SetValue(3);
  // The same rule seen from an ordered type: 3 against nothing is unequal, and an order comparison
  // with nothing is false.
  EXPECT_FALSE(compare(&three, Comparator::Equals, nullptr));
  EXPECT_TRUE(compare(&three, Comparator::NotEquals, nullptr));
  EXPECT_FALSE(compare(&three, Comparator::IsLesser, nullptr));
}

TEST(BoolReference, BrokenComparisonsReadFalseWithoutThrowing) {
  QuietLog log;
  IntVariable three;
  three.SetValue(3);

  BoolReference noFirst;
  // NotEquals is the telling choice here. If a missing first operand were treated like a missing
  // second one, the result would be true.
  noFirst.SetComparison(nullptr, Comparator::NotEquals, 3);
  EXPECT_FALSE(noFirst.Value());

  BoolReference oddComparator;
  oddComparator.SetComparison(&three, static_cast<Comparator>(17), 3);
  EXPECT_FALSE(oddComparator.Value());

  BoolReference oddOperand;
  oddOperand.SetComparison(&three, Comparator::NotEquals, 3);
  // An unknown operand type makes the second operand read as nothing, so NotEquals holds even
  // though the constant 3 was set.
  oddOperand.SetSecondOperandType(static_cast<BoolReferenceBase::OperandType>(9));
  EXPECT_TRUE(oddOperand.Value());  // 3 against nothing
  EXPECT_TRUE(log.capture.errors().empty());

  // An int against a float has no order: an authoring error, told once, and false every time.
  BoolReference mismatch;
  // The values are numerically equal, but int and float are not converted to each other, so both
  // IsLesserEquals and Equals come out false.
  mismatch.SetComparison(&three, Comparator::IsLesserEquals, 3.0f);
  EXPECT_FALSE(mismatch.Value());
  EXPECT_FALSE(mismatch.Value());
  BoolReference mismatchEquals;
  mismatchEquals.SetComparison(&three, Comparator::Equals, 3.0f);
  EXPECT_FALSE(mismatchEquals.Value());
  const auto errors = log.capture.errors();
  // Three reads of two mismatched references give two errors: the message is held back per
  // reference, so the second reference still reports its own.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("int"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("float"), std::string::npos) << errors[0];
}

TEST(BoolReference, AComparisonReportsOnlyChangesOfItsResult) {
  IntVariable a, b;
  a.SetValue(1);
  b.SetValue(5);
  BoolReference lesser;
  lesser.SetComparison(&a, Comparator::IsLesser, static_cast<VariableBase*>(&b));
  BoolChanges changes;
  listen(lesser, changes);
  // This read sets the result that later changes are measured against. With b at 5, a = 2 keeps
  // the result true and stays silent, a = 6 turns it false, and b = 7 turns it true again.
  EXPECT_TRUE(lesser.Value());  // last read at (1, 5)
  a.SetValue(2);
  EXPECT_TRUE(changes.empty());
  a.SetValue(6);
  EXPECT_EQ(changes, (BoolChanges{{true, false}}));
  b.SetValue(7);  // the second operand is listened to as well
  EXPECT_EQ(changes, (BoolChanges{{true, false}, {false, true}}));
  lesser.SetValue(false);  // writes are ignored
  EXPECT_TRUE(lesser.Value());
}

TEST(BoolReference, ListeningToAComparisonWithMissingOperandsIsAnErrorNotACrash) {
  QuietLog log;
  IntVariable a;
  BoolReference ref;
  ref.SetComparison(nullptr, Comparator::Equals, static_cast<VariableBase*>(nullptr));
  BoolChanges changes;
  listen(ref, changes);
  listen(ref, changes);  // only the first listener subscribes
  // One error for each of the two missing operands. Had the second listener subscribed again,
  // there would be four.
  EXPECT_EQ(log.capture.errors().size(), 2u);
  EXPECT_FALSE(ref.Value());
}

TEST(BoolReference, AComparisonDiesWithoutLeavingItsHandlerOnTheOperands) {
  IntVariable a;
  {
    BoolReference ref;
    ref.SetComparison(&a, Comparator::Equals, 1);
    BoolChanges changes;
    listen(ref, changes);
    // A comparison listens on the event that passes values as objects, because its operands can be
    // variables of different types.
    EXPECT_EQ(a.EventValueAsObjectChanged.size(), 1u);
  }
  EXPECT_TRUE(a.EventValueAsObjectChanged.empty());
  // Would call into the destroyed comparison if its handler were still registered.
  a.SetValue(1);
}

// --- Condition trees ---------------------------------------------------------------------------

DepthOne constant(bool value) {
  DepthOne c(value);
  return c;
}

// An empty list gives true for AND and NOT and false for OR and XOR. NOT means that none of the
// conditions is true, not the reverse of a single one. An operator number outside the enum gives
// false, even over a single true condition.
TEST(BoolReference, MultipleConditionsCombineInArrayOrder) {
  struct Case {
    LogicOp op;
    std::vector<bool> conditions;
    bool expected;
  };
  const Case cases[] = {
      {LogicOp::AND, {}, true},
      {LogicOp::OR, {}, false},
      {LogicOp::NOT, {}, true},
      {LogicOp::XOR, {}, false},
      {LogicOp::AND, {true, true}, true},
      {LogicOp::AND, {true, false}, false},
      {LogicOp::OR, {false, true}, true},
      {LogicOp::OR, {false, false}, false},
      {LogicOp::NOT, {false, false}, true},
      {LogicOp::NOT, {false, true}, false},
      {LogicOp::XOR, {false, true}, true},
      {LogicOp::XOR, {true, false, true}, false},
      {LogicOp::XOR, {true, true, false}, false},
      {static_cast<LogicOp>(4), {true}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "operator " << static_cast<int>(c.op) << " over "
                                    << testing::PrintToString(c.conditions));
    std::vector<DepthOne> conditions;
    for (bool b : c.conditions) conditions.push_back(constant(b));
    BoolReference ref;
    ref.SetConditions(c.op, conditions);
    EXPECT_EQ(ref.Value(), c.expected);
  }
}

TEST(BoolReference, MultipleConditionsStopAsSoonAsTheResultIsKnown) {
  CountedInt counted;
  // Puts a fixed condition in front of one that reads the counter, and returns how many times the
  // second was looked at.
  auto reads = [&](LogicOp op, bool first) {
    DepthOne probe;
    probe.SetComparison(&counted, Comparator::Equals, 0);
    BoolReference ref;
    ref.SetConditions(op, {constant(first), probe});
    // Reset just before the read, so that reads made while setting up do not count.
    counted.reads = 0;
    ref.Value();
    return counted.reads;
  };
  // A false settles AND, and a true settles OR and NOT, so the second condition is left alone. XOR
  // cannot be settled by its first condition and has to read the second.
  EXPECT_EQ(reads(LogicOp::AND, false), 0);
  EXPECT_EQ(reads(LogicOp::AND, true), 1);
  EXPECT_EQ(reads(LogicOp::OR, true), 0);
  EXPECT_EQ(reads(LogicOp::NOT, true), 0);
  EXPECT_EQ(reads(LogicOp::XOR, false), 1);
}

TEST(BoolReference, TheSealedLevelHasNoConditions) {
  DepthSealed sealed(true);
  sealed.SetMode(BoolReferenceBase::Mode::MultipleConditions);
  // The value given at construction does not show through: in this mode the result comes from
  // conditions, and this level has none. The SetValue() further down is ignored for the same
  // reason.
  EXPECT_FALSE(sealed.Value());
  BoolChanges changes;
  listen(sealed, changes);  // nothing to listen to, and nothing fails
  sealed.SetValue(true);
  EXPECT_FALSE(sealed.Value());
  // Any other mode number behaves as a plain reference.
  DepthSealed odd(true);
  odd.SetMode(static_cast<BoolReferenceBase::Mode>(7));
  EXPECT_TRUE(odd.Value());
}

TEST(BoolReference, AChangeDeepInTheTreeReachesTheTopOnlyWhenTheResultChanges) {
  BoolVariable deep;
  IntVariable level;
  // (level >= 3) AND (deep OR false), with `deep` three levels down.
  DepthTwo deepLeaf;
  // The initializer lists below copy their elements, so each leaf has to be set up before it is
  // placed in its parent. The copies still point at the same variables, so writes to deep and
  // level reach the tree.
  deepLeaf.SetVariable(&deep);
  DepthOne either;
  either.SetConditions(LogicOp::OR, {deepLeaf, DepthTwo(false)});
  DepthOne enough;
  enough.SetComparison(&level, Comparator::IsGreaterEquals, 3);
  BoolReference ref;
  ref.SetConditions(LogicOp::AND, {enough, either});

  BoolChanges changes;
  listen(ref, changes);
  // Fixes the starting result at false. Then deep alone is not enough while level is 0, level = 3
  // makes both sides true, level = 4 changes nothing, and clearing deep turns the result false
  // again.
  EXPECT_FALSE(ref.Value());
  deep.SetValue(true);
  EXPECT_TRUE(changes.empty());  // still false: level is 0
  level.SetValue(3);
  EXPECT_EQ(changes, (BoolChanges{{false, true}}));
  level.SetValue(4);
  EXPECT_EQ(changes.size(), 1u);
  deep.SetValue(false);
  EXPECT_EQ(changes, (BoolChanges{{false, true}, {true, false}}));
}

TEST(BoolReference, IsReadFromContentWithItsFieldAndEnumNames) {
  QuietLog log;
  const engine::TypeDescriptor* type = engine::TypeRegistry::instance().find("BoolReference");
  ASSERT_NE(type, nullptr);
  BoolReference ref;
  engine::ReadContext ctx("assets/test.json", nullptr);
  // Enum fields accept a name or a number: the nested "_mode": 2 selects the same mode as
  // "MultipleConditions". The innermost list leaves out its operator and so relies on the default,
  // AND.
  engine::detail::readRecord(&ref, *type, engine::Json::parse(R"({
    "_mode": "MultipleConditions", "_logicOperator": "XOR",
    "_conditions": [{"_value": true},
                    {"_mode": 2, "_logicOperator": "AND",
                     "_conditions": [{"_value": true},
                                     {"_mode": 2, "_conditions": [{"_mode": "MultipleConditions"}]}]}]
  })"),
                             ctx);
  EXPECT_EQ(ctx.errorCount(), 0u);
  // XOR(true, AND(true, AND(sealed level in MultipleConditions = false))) = XOR(true, false)
  EXPECT_TRUE(ref.Value());
  // Walks to the sealed condition at the bottom and makes it a plain true. Both AND levels above
  // it then become true, which flips the XOR at the top.
  ref.Conditions()[1].Conditions()[1].Conditions()[0].SetMode(BoolReferenceBase::Mode::Value);
  ref.Conditions()[1].Conditions()[1].Conditions()[0].SetValue(true);
  EXPECT_FALSE(ref.Value());  // XOR(true, true)

  BoolReference bad;
  engine::detail::readRecord(
      &bad, *type, engine::Json::parse(R"({"_mode": "Sometimes", "_comparator": 9})"), ctx);
  // The context is the one used above, where the count was still 0, so both errors come from this
  // record: one for the unknown mode name and one for the comparator number. The mode keeps its
  // default.
  EXPECT_EQ(ctx.errorCount(), 2u);
  EXPECT_EQ(bad.GetMode(), BoolReferenceBase::Mode::Value);
}

// --- ReferenceBehaviour ------------------------------------------------------------------------

class IntWatcher : public ReferenceBehaviour<std::int32_t, IntVariable, IntReference> {
 public:
  // Records the arguments of each call, so the tests can check the order and the old values as
  // well as the number of calls.
  void OnValueChanged(const std::int32_t& o, const std::int32_t& n) override {
    calls.push_back({o, n});
  }
  Changes calls;
};

TEST(ReferenceBehaviour, FollowsItsReferenceWhileEnabledAndCatchesUpOnEnable) {
  engine::Application app;
  engine::Scene& scene = app.scenes().createScene("bound");
  IntVariable variable;
  variable.SetValue(2);
  engine::SceneObject& object = scene.createObject("watcher");
  // Inactive while the component is added, so that its reference is set before it is first
  // enabled. Otherwise the catch-up call would not see this variable.
  object.setActive(false);
  auto& watcher = object.addComponent<IntWatcher>();
  watcher.reference().SetVariable(&variable);
  object.setActive(true);
  // The catch-up call on enabling passes the current value as both old and new, here {2, 2}.
  EXPECT_EQ(watcher.calls, (Changes{{2, 2}}));

  variable.SetValue(3);
  watcher.setEnabled(false);
  // Changed while disabled, so no {3, 4} is recorded. Enabling again reports {4, 4}, and following
  // resumes with {4, 5}.
  variable.SetValue(4);
  watcher.setEnabled(true);
  variable.SetValue(5);
  EXPECT_EQ(watcher.calls, (Changes{{2, 2}, {2, 3}, {4, 4}, {4, 5}}));

  watcher.SetValue(6);  // through the behaviour's own Value
  EXPECT_EQ(variable.Value(), 6);
  // The write goes to the variable and comes back through the reference's listener, so the
  // behaviour hears its own change.
  EXPECT_EQ(watcher.calls.back(), std::pair(5, 6));
}

TEST(ReferenceBehaviour, WithoutUpdateOnEnableItWaitsForAChange) {
  engine::Application app;
  engine::Scene& scene = app.scenes().createScene("bound");
  IntVariable variable;
  engine::SceneObject& object = scene.createObject("watcher");
  object.setActive(false);
  auto& watcher = object.addComponent<IntWatcher>();
  watcher.reference().SetVariable(&variable);
  // Has to be set before the object is activated, because activation is when the catch-up call
  // would be made.
  watcher.setUpdateOnEnable(false);
  object.setActive(true);
  EXPECT_TRUE(watcher.calls.empty());
  variable.SetValue(1);
  // The first call is a real change from the variable's starting 0, with no {0, 0} before it.
  EXPECT_EQ(watcher.calls, (Changes{{0, 1}}));
}

}  // namespace
}  // namespace common::variables
