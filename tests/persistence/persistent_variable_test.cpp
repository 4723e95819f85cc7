// Persistent variables: a boolean in the plain store and an integer in the obscured store, each
// under a key made from the asset's name, across restarts of the game.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/prefs/preferences.hpp"
#include "game/persistence/obscured_prefs_int_variable.hpp"
#include "game/persistence/player_prefs_bool_variable.hpp"
#include "game/utility/utility_object.hpp"
#include "game/variables/bool_reference.hpp"
#include "support/temp_dir.hpp"

namespace common::variables {
namespace {

using Changes = std::vector<std::pair<std::int32_t, std::int32_t>>;
using BoolChanges = std::vector<std::pair<bool, bool>>;

// A game run over a data folder that outlives it; `restart()` ends the run and starts another.
class Persistent : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::setEcho(false);
    // The setting is cleared before the application is made, so a value left in the environment
    // where the tests run cannot affect it.
    unsetenv(engine::PrefsKey::kEnvironmentSetting);
    config.dataDir = data_.string();
    app = std::make_unique<engine::Application>(config);
  }
  void TearDown() override {
    app.reset();
    engine::Log::setEcho(true);
  }
  void restart() {
    // The old application is destroyed before the next is made. Assigning the new one directly
    // would have both open on the same data folder for a moment.
    app.reset();
    app = std::make_unique<engine::Application>(config);
  }
  // Fetched anew on each call, since restart() replaces the application and a reference kept from
  // before it would dangle.
  engine::PreferenceStore& plain() { return app->subsystem<engine::Preferences>().store(); }
  engine::ObscuredPreferenceStore& obscured() {
    return app->subsystem<engine::Preferences>().obscuredStore();
  }

  // A loaded asset, as the asset database hands it out.
  template <class V>
  std::unique_ptr<V> load(const std::string& name, typename V::ValueType defaultValue) {
    auto v = std::make_unique<V>();
    // The key is made from the name, so the name and the default are set before onLoad(), as a
    // file would have given them.
    v->setName(name);
    v->SetDefaultForTest(defaultValue);
    v->onLoad();
    return v;
  }

  // Declared ahead of app and so destroyed after it: the folder is there until the last
  // application has closed.
  const testsupport::TempDir data_{"persistent"};
  engine::ApplicationConfig config;
  std::unique_ptr<engine::Application> app;
};

// The default is authored; the tests set it the way a file would.
class TestBool : public PlayerPrefsBoolVariable {
 public:
  void SetDefaultForTest(bool v) { _defaultValue = v; }
};
class TestInt : public ObscuredPrefsIntVariable {
 public:
  void SetDefaultForTest(std::int32_t v) { _defaultValue = v; }
};

template <class V>
auto record(V& v, std::vector<std::pair<typename V::ValueType, typename V::ValueType>>& out) {
  // The list is held by reference, so it must outlive every change that v raises. Each pair is the
  // old value, then the new one.
  return v.EventValueChanged.add([&out](const auto& o, const auto& n) { out.push_back({o, n}); });
}

// --- PlayerPrefsBoolVariable -------------------------------------------------------------------

TEST_F(Persistent, ABooleanReadsItsDefaultUntilWrittenAndKeepsTheWriteAcrossARestart) {
  auto sound = load<TestBool>("Sound", true);
  EXPECT_EQ(sound->Key(), "PREFS_SOUND");
  EXPECT_TRUE(sound->Value());
  EXPECT_FALSE(plain().hasKey("PREFS_SOUND"));  // reading stores nothing
  BoolChanges changes;
  record(*sound, changes);
  int untyped = 0;
  sound->EventValueAsObjectChanged.add([&](auto&, auto&) { ++untyped; });
  sound->SetValue(false);
  sound->SetValue(false);
  // False is written as -1. Numbers at or below zero read false, so it comes back right, and the
  // key's presence tells a stored false from no value at all.
  EXPECT_EQ(plain().getInt("PREFS_SOUND"), -1);
  EXPECT_EQ(changes, (BoolChanges{{true, false}}));
  EXPECT_EQ(untyped, 0);  // the boolean raises the typed change only

  restart();
  // The default is true here too, so the false below can only come from the store.
  auto again = load<TestBool>("Sound", true);
  EXPECT_FALSE(again->Value());
}

TEST_F(Persistent, AStoredNumberAboveZeroReadsTrue) {
  const std::pair<std::int32_t, bool> cases[] = {
      {1, true}, {7, true}, {0, false}, {-1, false}, {-9, false}};
  for (const auto& [stored, reads] : cases) {
    plain().setInt("PREFS_FLAG", stored);
    // The default is the opposite of the expected reading, so falling back to it would fail the
    // check.
    auto flag = load<TestBool>("flag", !reads);
    EXPECT_EQ(flag->Value(), reads) << stored;
  }
}

TEST_F(Persistent, ResettingABooleanRestoresItsDefaultSilently) {
  plain().setInt("PREFS_MUSIC", -1);
  auto music = load<TestBool>("Music", true);
  BoolChanges changes;
  record(*music, changes);
  EXPECT_FALSE(music->Value());
  music->Reset();
  EXPECT_TRUE(music->Value());
  // Reset() takes the key away instead of storing the default, so later reads find nothing and
  // give the default, true.
  EXPECT_FALSE(plain().hasKey("PREFS_MUSIC"));
  EXPECT_TRUE(changes.empty());
  // The copy followed: writing the default now is no change.
  music->SetValue(true);
  EXPECT_TRUE(changes.empty());
}

TEST_F(Persistent, BooleansWhoseNamesDifferInCaseShareAKeyIntegersDoNot) {
  auto lower = load<TestBool>("vibration", true);
  auto upper = load<TestBool>("Vibration", true);
  lower->SetValue(false);
  // Both names give PREFS_VIBRATION, and Value() goes to the store, so upper sees what lower
  // wrote.
  EXPECT_FALSE(upper->Value());

  auto a = load<TestInt>("coins", 0);
  auto b = load<TestInt>("Coins", 0);
  a->SetValue(5);
  // An integer's key keeps the case of the name, so these are two entries and b still reads its
  // default.
  EXPECT_EQ(b->Value(), 0);
  EXPECT_EQ(obscured().getInt("PREFS_coins"), 5);
  EXPECT_FALSE(obscured().hasKey("PREFS_Coins"));
}

// --- ObscuredPrefsIntVariable ------------------------------------------------------------------

TEST_F(Persistent, AnIntegerDoesItsArithmeticOnTheStoredValue) {
  auto level = load<TestInt>("level_index", 1);
  EXPECT_EQ(level->Key(), "PREFS_level_index");
  EXPECT_EQ(level->Value(), 1);
  obscured().setInt("PREFS_level_index", 5);  // written behind the variable's back
  Changes changes;
  record(*level, changes);
  std::vector<std::pair<BoxedValue, BoxedValue>> untyped;
  level->EventValueAsObjectChanged.add([&](const BoxedValue& o, const BoxedValue& n) {
    untyped.push_back({o, n});
  });
  // The sum starts from the stored 5, not from the 1 read earlier: 5 + 3 = 8, where the earlier
  // value would have given 4. The old value reported to listeners is the stored one too.
  level->Add(3);
  EXPECT_EQ(obscured().getInt("PREFS_level_index"), 8);
  EXPECT_EQ(changes, (Changes{{5, 8}}));
  ASSERT_EQ(untyped.size(), 1u);
  EXPECT_EQ(untyped[0], std::pair(BoxedValue(5), BoxedValue(8)));

  restart();
  auto again = load<TestInt>("level_index", 1);
  EXPECT_EQ(again->Value(), 8);
}

TEST_F(Persistent, ResettingAnIntegerWritesZero) {
  auto coins = load<TestInt>("coins", 3);
  coins->SetValue(5);
  Changes changes;
  record(*coins, changes);
  coins->Reset();
  EXPECT_EQ(changes, (Changes{{5, 0}}));
  EXPECT_TRUE(obscured().hasKey("PREFS_coins"));
  // The fallback of 9 would show if the key were missing, so the 0 is really stored, and it is not
  // the authored default of 3.
  EXPECT_EQ(obscured().getInt("PREFS_coins", 9), 0);
  coins->Reset();
  EXPECT_EQ(changes.size(), 1u);
}

TEST_F(Persistent, LoadingNeverRaisesAChange) {
  plain().setInt("PREFS_A", 1);
  obscured().setInt("PREFS_b", 4);
  for (bool defaultValue : {true, false}) {
    // Built by hand because load() calls onLoad() itself, before a listener could be added. The
    // stored 4 differs from both defaults tried for b, so a careless load would have a change to
    // raise.
    TestBool a;
    a.setName("a");
    a.SetDefaultForTest(defaultValue);
    TestInt b;
    b.setName("b");
    b.SetDefaultForTest(defaultValue ? 1 : 0);
    int raised = 0;
    a.EventValueChanged.add([&](bool, bool) { ++raised; });
    b.EventValueChanged.add([&](int, int) { ++raised; });
    a.onLoad();
    b.onLoad();
    EXPECT_EQ(raised, 0);
    EXPECT_TRUE(a.Value());
    EXPECT_EQ(b.Value(), 4);
  }
}

TEST_F(Persistent, AComparisonOnAPersistentBooleanSeesWritesOnlyWhenRead) {
  auto tutorial = load<TestBool>("tutorial_done", false);
  BoolVariable yes;
  yes.SetValue(true);
  BoolReference done;
  done.SetComparison(tutorial.get(), BoolReferenceBase::Comparator::Equals,
                     static_cast<VariableBase*>(&yes));
  BoolChanges heard;
  done.AddEventValueChanged([&](bool o, bool n) { heard.push_back({o, n}); });
  EXPECT_FALSE(done.Value());
  tutorial->SetValue(true);
  EXPECT_TRUE(heard.empty());  // the boolean raises no untyped change to hear
  // Value() compares afresh and finds true equal to true. Code that only listens would miss this
  // write.
  EXPECT_TRUE(done.Value());
}

TEST_F(Persistent, DeleteAllPrefsEmptiesBothStores) {
  auto music = load<TestBool>("Music", true);
  auto coins = load<TestInt>("coins", 0);
  music->SetValue(false);
  coins->SetValue(40);
  // No variable here owns this key, so its removal shows that the whole store is emptied, not just
  // the entries of known variables.
  obscured().setString("SKIN_ninja_UNLOCKED", "yes");
  UtilityObject utility;
  utility.DeleteAllPrefs();
  EXPECT_FALSE(plain().hasKey("PREFS_MUSIC"));
  EXPECT_FALSE(obscured().hasKey("PREFS_coins"));
  EXPECT_FALSE(obscured().hasKey("SKIN_ninja_UNLOCKED"));
  EXPECT_TRUE(music->Value());
  EXPECT_EQ(coins->Value(), 0);
  // The next run starts from the data folder, so the deletion must have reached it and not only
  // the memory of the first run.
  restart();
  EXPECT_FALSE(plain().hasKey("PREFS_MUSIC"));
  EXPECT_FALSE(obscured().hasKey("PREFS_coins"));
}

}  // namespace
}  // namespace common::variables
