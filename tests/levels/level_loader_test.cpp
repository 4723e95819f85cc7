// The level loader: which scene a level index names, the gate on starting and activating the
// load, the swap of the new scene for the loader's own, and the authoring faults it survives.

#include "game/levels/level_loader.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/levels/levels_fixture.hpp"

namespace {

using test::Json;
using test::Names;

const Names kOrdered = {"l1", "l2", "l3", "l4", "l5"};
const Names kPool = {"r1", "r2", "r3"};

Json loader(const Names& ordered, const Names& pool, const char* index = "level_index") {
  return {{"type", "LevelLoader"},
          {"_reference", {{"_variable", std::string("assets/flow/") + index}}},
          {"_levelLoadedSinceGameLaunch", "assets/flow/loaded"},
          {"_allowSceneActivation", {{"_variable", "assets/flow/gate"}}},
          {"_levelScenes", ordered},
          {"_randomLevelScenes", pool}};
}

// Every scene brings the same loader, as the shipped levels would.
class Levels : public ::testing::Test {
 protected:
  test::LevelsWorld world;

  void SetUp() override {
    for (const Names* list : {&kOrdered, &kPool})
      for (const std::string& name : *list)
        world.scene(name, Json::array({loader(kOrdered, kPool)}));
    world.scene("start", Json::array({loader(kOrdered, kPool)}));
  }
  void start(const Names& more = {}) {
    Names build = {"start"};
    for (const Names* list : {&kOrdered, &kPool, &more})
      build.insert(build.end(), list->begin(), list->end());
    world.start(build);
  }
  /// A fresh arrival in `scene` at level `index`: the loader sees the index when it is enabled.
  engine::Scene& arrive(const std::string& scene, int index) {
    world.app().scenes().unloadAll();
    world.levelIndex().SetValue(index);
    EXPECT_TRUE(world.app().scenes().loadScene(scene));
    return *world.sceneNamed(scene);
  }
  /// Where `index` leads from `scene`, once the swap is over.
  Names travel(const std::string& scene, int index) {
    arrive(scene, index);
    world.frames(10);
    return world.loaded();
  }
};

TEST_F(Levels, OrderedLevelsComeFirstThenTheRandomPool) {
  start();
  const struct {
    int index;
    std::string scene;
  } cases[] = {{1, "l1"}, {2, "l2"}, {5, "l5"}};
  for (const auto& c : cases) EXPECT_EQ(travel("start", c.index), Names{c.scene}) << c.index;

  const Names past = travel("start", 6);
  ASSERT_EQ(past.size(), 1u);
  EXPECT_EQ(std::set<std::string>(kPool.begin(), kPool.end()).count(past[0]), 1u) << past[0];
  // These loaders have no progress variable, and need none.
  EXPECT_FLOAT_EQ(world.var<common::variables::FloatVariable>("progress").Value(), 0);
  EXPECT_EQ(world.log.errors(), Names{});
}

TEST_F(Levels, ARandomLevelIsTheSameSceneEveryTimeAndNeverTheCurrentOne) {
  start();
  std::set<std::string> picked;
  for (int index = 6; index < 16; ++index) {
    const Names first = travel("start", index);
    EXPECT_EQ(travel("start", index), first) << index;
    ASSERT_EQ(first.size(), 1u);
    picked.insert(first[0]);
    // From a scene of the pool, the draw avoids that scene.
    EXPECT_NE(travel("r1", index), Names{"r1"}) << index;
    EXPECT_NE(travel("r3", index), Names{"r3"}) << index;
  }
  EXPECT_GT(picked.size(), 1u);  // the index seeds the draw
  EXPECT_EQ(world.log.errors(), Names{});
}

TEST_F(Levels, APoolOfOneLoadsItsSceneAfreshEvenFromThatScene) {
  world.scene("solo", Json::array({loader({}, {"solo"})}));
  start({"solo"});
  for (int index : {1, 4}) {
    const engine::Scene* before = &arrive("solo", index);
    world.frames(10);
    EXPECT_EQ(world.loaded(), Names{"solo"});
    EXPECT_NE(world.sceneNamed("solo"), before) << "the scene should have been loaded again";
  }
  EXPECT_EQ(world.log.errors(), Names{});
}

// The cases where the loader stays in its scene: nothing to do, or an authoring fault, which is
// one error line.
TEST_F(Levels, WhereThereIsNothingToLoadTheLevelStays) {
  world.scene("stuck", Json::array({loader({}, {"stuck", "stuck"})}));
  world.scene("lonely", Json::array({loader({"l1"}, {})}));
  world.scene("typo", Json::array({loader({"l1", "nowhere"}, kPool)}));
  start({"stuck", "lonely", "typo"});
  const struct {
    std::string scene;
    int index;
    std::string error;  // a fragment of the one error line, or empty for none
  } cases[] = {
      {"l2", 2, ""},  // already there
      {"stuck", 3, project::LevelLoader::kOnlyOneRandomScene},
      {"start", 0, "level index 0 has no scene"},
      {"start", -2, "level index -2 has no scene"},
      {"lonely", 2, "_randomLevelScenes is empty"},
      {"typo", 2, "_levelScenes[1]: no scene \"nowhere\" in the build list"},
  };
  for (const auto& c : cases) {
    world.log.clear();
    const engine::Scene* before = &arrive(c.scene, c.index);
    world.frames(10);
    EXPECT_EQ(world.loaded(), Names{c.scene}) << c.scene << " " << c.index;
    EXPECT_EQ(world.sceneNamed(c.scene), before) << c.scene << " " << c.index;
    const Names errors = world.log.errors();
    if (c.error.empty()) {
      EXPECT_EQ(errors, Names{}) << c.scene;
    } else {
      ASSERT_EQ(errors.size(), 1u) << c.scene << " " << c.index;
      EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
    }
  }
}

TEST_F(Levels, TheGateHoldsTheStartAndTheActivationAndChangesMeanwhileAreDropped) {
  Json withProgress = loader(kOrdered, kPool);
  withProgress["_progress"] = "assets/flow/progress";
  world.scene("start", Json::array({withProgress}));
  world.scene("side", Json::array({loader(kOrdered, kPool, "other_index")}));
  start({"side"});
  auto& loadedFlag = world.var<common::variables::BoolVariable>("loaded");
  auto& progress = world.var<common::variables::FloatVariable>("progress");
  world.gate().SetValue(false);
  arrive("start", 1);
  EXPECT_TRUE(loadedFlag.Value());  // set by every loader that comes alive
  loadedFlag.SetValue(false);

  world.frames(5);
  EXPECT_EQ(project::LevelLoader::LoadSceneOperation(), nullptr);
  world.levelIndex().SetValue(3);  // dropped while waiting for the gate

  world.gate().SetValue(true);
  world.frames(1);
  const auto load = project::LevelLoader::LoadSceneOperation();
  ASSERT_NE(load, nullptr);
  world.gate().SetValue(false);
  world.frames(8);
  EXPECT_FLOAT_EQ(load->progress(), 0.9f);
  EXPECT_FLOAT_EQ(progress.Value(), 0.9f);
  EXPECT_FALSE(load->isDone());
  EXPECT_EQ(world.loaded(), Names{"start"});

  // Another loader's change is dropped too while this load runs.
  ASSERT_TRUE(world.app().scenes().loadScene("side", engine::LoadSceneMode::Additive));
  world.var<common::variables::IntVariable>("other_index").SetValue(2);
  world.frames(2);
  EXPECT_EQ(project::LevelLoader::LoadSceneOperation(), load);

  world.gate().SetValue(true);
  world.frames(10);
  EXPECT_TRUE(load->isDone());
  EXPECT_EQ(world.loaded(), (Names{"side", "l1"}));
  EXPECT_FLOAT_EQ(progress.Value(), 1);
  EXPECT_TRUE(loadedFlag.Value());
  EXPECT_EQ(world.log.errors(), Names{});
}

TEST_F(Levels, ALoaderDisabledWhileWaitingActsOnTheIndexWhenEnabledAgain) {
  start();
  world.gate().SetValue(false);
  arrive("start", 2);
  world.frames(3);
  engine::SceneObject& holder = world.on<project::LevelLoader>("start")->sceneObject();
  holder.setActive(false);
  world.gate().SetValue(true);
  world.frames(5);
  EXPECT_EQ(world.loaded(), Names{"start"});
  holder.setActive(true);
  world.frames(10);
  EXPECT_EQ(world.loaded(), Names{"l2"});
}

TEST_F(Levels, AnUnreadableLevelLeavesThePlayerWhereTheyAre) {
  world.write("scenes/broken.scene.json", "{ not json");
  world.scene("start", Json::array({loader({"broken", "l1"}, kPool)}));
  start({"broken"});
  arrive("start", 1);
  world.frames(10);
  EXPECT_EQ(world.loaded(), Names{"start"});
  const Names errors = world.log.errors();
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("broken.scene.json"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("did not load"), std::string::npos) << errors[1];

  world.levelIndex().SetValue(2);  // the loader is free again
  world.frames(10);
  EXPECT_EQ(world.loaded(), Names{"l1"});
}

}  // namespace
