// The coin reward: coins leave one per interval, land half a second later, and the balance
// rises as each one lands.

#include "game/shop/coin_doober.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/asset_database.hpp"
#include "engine/assets/read_context.hpp"
#include "engine/assets/scene_reader.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "game/persistence/obscured_prefs_int_variable.hpp"
#include "game/shop/coin_reward.hpp"
#include "tests/shop/shop_fixture.hpp"

namespace project::test {
namespace {

constexpr double kDt = 0.01;
constexpr double kFrameSlack = kDt + 1e-6;

// A source at the origin, a target ten units to the right, and the reward wired between them.
constexpr const char* kScene = R"({"objects": [
  {"id": 1, "name": "Source"},
  {"id": 2, "name": "Target", "transform": {"position": [10, 0, 0]}},
  {"id": 3, "name": "Rewards", "components": [
    {"type": "CoinDoober", "_coinsCollectionInterval": 0.1, "_coinPrefab": "prefabs/coin"},
    {"type": "CoinReward", "_coinDoober": {"object": 3, "component": "CoinDoober"},
     "_source": {"object": 1, "component": "Transform"},
     "_target": {"object": 2, "component": "Transform"},
     "_balance": "assets/shop/coins", "_amount": 5}]}]})";

class CoinFlight : public ShopRun {
 protected:
  void SetUp() override {
    ShopRun::SetUp();
    scene = &app->scenes().createScene("coins");
    engine::ReadContext ctx("coins.scene.json", &app->subsystem<engine::AssetDatabase>());
    engine::readSceneObjects(*scene, engine::Json::parse(kScene), ctx);
    ASSERT_EQ(ctx.errorCount(), 0u);
    app->step(kDt);  // everything started
  }
  engine::SceneObject& object(const char* name) { return *scene->findObject(name, true); }
  engine::Transform& source() { return object("Source").transform(); }
  engine::Transform& target() { return object("Target").transform(); }
  CoinDoober& doober() { return *object("Rewards").getComponent<CoinDoober>(); }
  CoinReward& reward() { return *object("Rewards").getComponent<CoinReward>(); }
  common::variables::ObscuredPrefsIntVariable& coins() {
    return asset<common::variables::ObscuredPrefsIntVariable>("assets/shop/coins");
  }
  double now() const { return app->time().time(); }
  void run(double seconds) {
    const double end = now() + seconds - 1e-9;
    while (now() < end) app->step(kDt);
  }

  engine::Scene* scene = nullptr;
};

TEST_F(CoinFlight, CoinsLandHalfASecondAfterLeavingAndTheEndComesAfterTheLastInterval) {
  std::vector<double> landed;
  std::vector<engine::Vec3> landedAt;
  double completed = -1;
  const double start = now();
  doober().DooberCoins(
      source(), target(), 3,
      [&] {
        landed.push_back(now() - start);
        // Landed coins go at the end of the frame, so the first child is the one landing now.
        landedAt.push_back(source().child(0).position());
      },
      [&] { completed = now() - start; });
  ASSERT_EQ(source().childCount(), 1u);
  EXPECT_NEAR(source().child(0).position().y, 1, 1e-5);  // the template's own offset

  run(0.05);
  target().setPosition({0, 10, 0});  // the coin in the air keeps its course
  run(1);

  ASSERT_EQ(landed.size(), 3u);
  const double expected[] = {0.5, 0.6, 0.7};
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(landed[i], expected[i], kFrameSlack) << i;
  EXPECT_NEAR(completed, 0.3, kFrameSlack);
  EXPECT_NEAR(landedAt[0].x, 10, 1e-4);
  EXPECT_NEAR(landedAt[1].y, 10, 1e-4);
  EXPECT_EQ(source().childCount(), 0u);  // every coin is gone
}

TEST_F(CoinFlight, NoCoinsEndAtOnce) {
  for (const int amount : {0, -3}) {
    SCOPED_TRACE(amount);
    int landed = 0;
    bool completed = false;
    doober().DooberCoins(
        source(), target(), amount, [&] { ++landed; }, [&] { completed = true; });
    EXPECT_TRUE(completed);
    run(1);
    EXPECT_EQ(landed, 0);
    EXPECT_EQ(source().childCount(), 0u);
  }
}

TEST_F(CoinFlight, TheBalanceRisesAsEachCoinLandsAndEndsAtTheReward) {
  coins().SetValue(40);
  std::vector<std::int32_t> seen;
  coins().EventValueChanged.add([&](std::int32_t, std::int32_t n) { seen.push_back(n); });
  reward().Play();
  run(0.45);
  EXPECT_EQ(coins().Value(), 40);  // nothing has landed yet
  run(0.1);
  EXPECT_EQ(coins().Value(), 41);
  run(1);
  EXPECT_EQ(seen, (std::vector<std::int32_t>{41, 42, 43, 44, 45}));
  EXPECT_EQ(reward().Pending(), 0);
}

TEST_F(CoinFlight, LeavingTheScreenEarlyStillCreditsTheWholeReward) {
  reward().Play();
  run(0.55);
  ASSERT_EQ(coins().Value(), 1);
  object("Rewards").setActive(false);
  EXPECT_EQ(coins().Value(), 5);
  run(1);
  EXPECT_EQ(coins().Value(), 5);  // the coins still flying add nothing more
}

}  // namespace
}  // namespace project::test
