// Skins: buying with coins, the unlock state and the selection, as the obscured store keeps them
// across restarts.

#include "game/shop/skin.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.hpp"
#include "game/persistence/obscured_prefs_int_variable.hpp"
#include "game/shop/skin_variable.hpp"
#include "tests/shop/shop_fixture.hpp"

namespace project::test {
namespace {

using common::variables::ObscuredPrefsIntVariable;
using Changes = std::vector<std::pair<bool, bool>>;
using Balances = std::vector<std::pair<std::int32_t, std::int32_t>>;
using Skins = std::vector<std::pair<std::string, std::string>>;

// An empty reference becomes "null", so that a selection change can be compared as a pair of plain
// strings.
std::string nameOf(const engine::Ref<Skin>& skin) {
  return skin ? skin->name() : "null";
}

// The helpers look their asset up in the current application on every call, so they still work
// after restart(), while a reference kept from before it does not. The one-argument skin() hides
// the base class's private function of that name, which writes skin files.
class SkinStore : public ShopRun {
 protected:
  Skin& skin(const std::string& name) { return asset<Skin>("assets/skins/" + name); }
  ObscuredPrefsIntVariable& coins() { return asset<ObscuredPrefsIntVariable>("assets/shop/coins"); }
  SkinVariable& selected() { return asset<SkinVariable>("assets/shop/selected"); }

  // Records what a player could notice: unlock changes and balance changes.
  void watch(Skin& s) {
    // Each pair is the old value, then the new. The listeners stay on, so a second call to watch
    // in the same run would record every balance change twice.
    s.EventIsUnlockedChanged.add([this](bool o, bool n) { unlocks.push_back({o, n}); });
    coins().EventValueChanged.add([this](std::int32_t o, std::int32_t n) {
      balances.push_back({o, n});
    });
  }
  // Records only the changes made after the call, and only in the current run: a restart brings a
  // new asset without this listener.
  void watchSelection() {
    selected().EventValueChanged.add(
        [this](const engine::Ref<Skin>& o, const engine::Ref<Skin>& n) {
          selections.push_back({nameOf(o), nameOf(n)});
        });
  }

  Changes unlocks;
  Balances balances;
  Skins selections;
};

TEST_F(SkinStore, UnlockPaysTheCostOnlyWhenTheBalanceCovers) {
  struct Case {
    std::int32_t balance;
    bool bought;
    std::int32_t left;
  };
  // "ember" costs 100.
  const Case cases[] = {{100, true, 0}, {99, false, 99}, {0, false, 0}, {260, true, 160}};
  // The cases share one application. They cover a balance that is just enough (100 leaves 0), one
  // coin short (99 stays 99), nothing at all, and more than enough (260 leaves 160).
  for (const Case& c : cases) {
    SCOPED_TRACE(c.balance);
    // Takes away the unlock stored by the case before, so that ember is for sale again. It must
    // come before the balance is set, or it would wipe that too.
    obscured().deleteAll();
    coins().SetValue(c.balance);
    Skin& ember = skin("ember");
    unlocks.clear();
    balances.clear();
    // Added after SetValue, so that setting up the balance is not recorded as a change.
    const engine::EventToken token = ember.EventIsUnlockedChanged.add([this](bool o, bool n) {
      unlocks.push_back({o, n});
    });
    const engine::EventToken coinToken =
        coins().EventValueChanged.add([this](std::int32_t o, std::int32_t n) {
          balances.push_back({o, n});
        });

    EXPECT_EQ(ember.Unlock(), c.bought);
    EXPECT_EQ(coins().Value(), c.left);
    EXPECT_EQ(ember.IsUnlocked(), c.bought);
    // A refused purchase leaves no key at all, not one that holds false.
    EXPECT_EQ(obscured().hasKey("SKIN_ember_UNLOCKED"), c.bought);
    // The extra parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    EXPECT_EQ(unlocks, (c.bought ? Changes{{false, true}} : Changes{}));
    EXPECT_EQ(balances, (c.bought ? Balances{{c.balance, c.left}} : Balances{}));

    // The assets outlast the case, so a listener left on would record the next purchase twice.
    ember.EventIsUnlockedChanged.remove(token);
    coins().EventValueChanged.remove(coinToken);
  }
}

TEST_F(SkinStore, ASecondUnlockChargesNothing) {
  coins().SetValue(300);
  Skin& ember = skin("ember");
  ASSERT_TRUE(ember.Unlock());
  // Watching starts after the real purchase, which took 300 down to 200, so anything recorded
  // comes from the refused ones.
  watch(ember);
  EXPECT_FALSE(ember.Unlock());
  EXPECT_FALSE(skin("plain").Unlock());  // unlocked from the start
  EXPECT_EQ(coins().Value(), 200);
  EXPECT_EQ(unlocks, Changes{});
  EXPECT_EQ(balances, Balances{});
}

TEST_F(SkinStore, ForceUnlockUnlocksSilentlyAndFree) {
  // Far below jade's cost of 250, so an ordinary Unlock would be refused.
  coins().SetValue(30);
  Skin& jade = skin("jade");
  watch(jade);
  jade.ForceUnlock();
  EXPECT_TRUE(jade.IsUnlocked());
  EXPECT_TRUE(obscured().getBool("SKIN_jade_UNLOCKED"));
  EXPECT_EQ(coins().Value(), 30);
  EXPECT_EQ(unlocks, Changes{});
  EXPECT_EQ(balances, Balances{});
}

TEST_F(SkinStore, ResetLockedTakesBackOnlyAStoredUnlock) {
  struct Case {
    const char* skin;
    bool buyFirst;
    bool unlockedAfter;
    Changes raised;
  };
  const Case cases[] = {
      {"jade", false, false, {}},               // locked: nothing to take back
      {"ember", true, false, {{true, false}}},  // bought: locked again
      // Unlocked by default, so still unlocked afterwards: announcing a lock would be false.
      {"plain", false, true, {}},
  };
  coins().SetValue(1000);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.skin);
    Skin& s = skin(c.skin);
    if (c.buyFirst) {
      ASSERT_TRUE(s.Unlock());
    }
    unlocks.clear();
    const engine::EventToken token = s.EventIsUnlockedChanged.add([this](bool o, bool n) {
      unlocks.push_back({o, n});
    });
    // Read after the purchase, when ember's 100 has already gone from the 1000, so the comparison
    // below covers ResetLocked alone.
    const std::int32_t before = coins().Value();
    s.ResetLocked();
    EXPECT_EQ(s.IsUnlocked(), c.unlockedAfter);
    EXPECT_EQ(unlocks, c.raised);
    EXPECT_EQ(coins().Value(), before);  // no refund either
    s.EventIsUnlockedChanged.remove(token);
  }
}

TEST_F(SkinStore, SelectingTakesOnlyUnlockedSkinsAndRaisesOnlyRealChanges) {
  watchSelection();
  EXPECT_EQ(nameOf(selected().Value()), "plain");  // nothing stored: the first of the list
  // Reading the default selection must not store it.
  EXPECT_FALSE(obscured().hasKey("PREFS_SKINselected"));

  EXPECT_FALSE(skin("jade").Select());
  EXPECT_EQ(nameOf(selected().Value()), "plain");

  skin("jade").ForceUnlock();
  EXPECT_TRUE(skin("jade").Select());
  // Jade is third in the list, so index 2 is stored. The fallback of -1 cannot be mistaken for a
  // stored index here.
  EXPECT_EQ(obscured().getInt("PREFS_SKINselected", -1), 2);
  EXPECT_TRUE(skin("jade").Select());  // already selected: no second change
  EXPECT_EQ(selections, (Skins{{"plain", "jade"}}));
}

TEST_F(SkinStore, PurchasesBalanceAndSelectionSurviveARestart) {
  coins().SetValue(180);
  ASSERT_TRUE(skin("ember").Unlock());
  ASSERT_TRUE(skin("ember").Select());

  restart();
  EXPECT_TRUE(skin("ember").IsUnlocked());
  EXPECT_FALSE(skin("jade").IsUnlocked());
  EXPECT_EQ(coins().Value(), 80);
  // Listens before the first read of the selection, so that an event raised by loading the stored
  // value would be caught.
  watchSelection();
  EXPECT_EQ(nameOf(selected().Value()), "ember");
  EXPECT_EQ(selections, Skins{});  // loading raises nothing
}

TEST_F(SkinStore, ASkinOutsideTheListIsRefusedWithAnError) {
  watchSelection();
  engine::LogCapture log;
  Skin stray;
  stray.setName("stray");
  // The skin is made here and is not in the variable's list, so there is no index to store for it:
  // the old selection stays and no change is raised.
  selected().SetValue(engine::Ref<Skin>(&stray));
  EXPECT_TRUE(log.contains("Skin stray (Skin) not found in selected (SkinVariable)"));
  EXPECT_EQ(nameOf(selected().Value()), "plain");
  EXPECT_FALSE(obscured().hasKey("PREFS_SKINselected"));
  EXPECT_EQ(selections, Skins{});
}

TEST_F(SkinStore, AStoredIndexOutsideTheListReadsTheFirstSkin) {
  // The list has three skins, with indices 0 to 2, so these are the nearest values outside it on
  // either side.
  for (const std::int32_t stored : {3, -1}) {
    SCOPED_TRACE(stored);
    // Written straight to the store, as SetValue takes only listed skins; the restart then makes a
    // new variable read it.
    obscured().setInt("PREFS_SKINselected", stored);
    restart();
    engine::LogCapture log;
    EXPECT_EQ(nameOf(selected().Value()), "plain");
    EXPECT_EQ(nameOf(selected().Value()), "plain");
    EXPECT_EQ(log.errors().size(), 1u);  // reported once, not on every read
  }
}

TEST_F(SkinStore, PreviewTakesAnySkin) {
  auto& preview = asset<Skin::SkinVariableBase>("assets/shop/previewed");
  // Jade is still locked here: a preview neither needs an unlock nor grants one.
  skin("jade").Preview();
  EXPECT_EQ(nameOf(preview.Value()), "jade");
  EXPECT_FALSE(skin("jade").IsUnlocked());
}

}  // namespace
}  // namespace project::test
