// The scene loading pieces: a loader that preloads, delays or loads a named scene, an unloader
// of its own scene, the dependency manager that loads shared scenes once, and the scene swap.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "game/levels/scene_dependency_manager.hpp"
#include "game/levels/scene_loader.hpp"
#include "game/levels/scene_unloader.hpp"
#include "game/levels/scene_utility.hpp"
#include "tests/levels/levels_fixture.hpp"

namespace {

using project::SceneLoader;
using test::Json;
using test::Names;

// Takes the fields by value, so the type goes into a copy of its own and a caller lists only what
// its case needs.
Json sceneLoader(Json fields) {
  fields["type"] = "SceneLoader";
  return fields;
}

// Each test writes any host scenes it needs before it starts the application with its build list.
// The scenes made in SetUp() are bare targets for a host to load or unload.
class Loading : public ::testing::Test {
 protected:
  test::LevelsWorld world;

  void SetUp() override {
    for (const char* name : {"extra", "shared", "s1", "s2"}) world.scene(name);
  }
  // Each match adds 1, so a scene loaded twice shows as 2, which a plain check that it is loaded
  // would miss.
  int copiesOf(const std::string& name) const {
    int n = 0;
    for (const std::string& s : world.loaded()) n += s == name;
    return n;
  }
};

// --- SceneLoader -------------------------------------------------------------------------------

TEST_F(Loading, APreloadedSceneWaitsUntilReleasedAndTheFirstLoadOnlyReleasesIt) {
  world.scene("host", Json::array({sceneLoader({{"_sceneName", "extra"}, {"_preload", true}})}));
  world.start({"host", "extra"});
  const std::function<void(SceneLoader&)> releases[] = {
      [](SceneLoader& l) { l.Load(); },
      [](SceneLoader& l) { l.AllowSceneActivation(); },
  };
  for (const auto& release : releases) {
    // Loading the host in the default mode replaces what is loaded, so the second round starts
    // without the extra scene that the first one brought in.
    ASSERT_TRUE(world.app().scenes().loadScene("host"));
    SceneLoader& loader = *world.on<SceneLoader>("host");
    world.frames(10);
    const auto preload = loader.asyncSceneLoad();
    ASSERT_NE(preload, nullptr);
    // A held load stops at 0.9: the scene is read and only its activation is left, which is why
    // one frame is enough after the release.
    EXPECT_FLOAT_EQ(preload->progress(), 0.9f);
    EXPECT_EQ(world.loaded(), Names{"host"});
    loader.Preload();  // a second held load would be lost, holding back every later one
    EXPECT_EQ(loader.asyncSceneLoad(), preload);

    release(loader);
    world.frames(1);
    EXPECT_EQ(world.loaded(), (Names{"host", "extra"}));
    loader.Load();
    world.frames(3);
    EXPECT_EQ(loader.asyncSceneLoad(), preload);
    EXPECT_EQ(copiesOf("extra"), 1);
  }
  EXPECT_EQ(world.log.errors(), Names{});
}

// A load held short of activation holds back the ones started after it, so a preload whose loader
// is gone has to stop counting.
TEST_F(Loading, APreloadLeftBehindByAnUnloadedSceneHoldsNoLaterLoad) {
  world.scene("host", Json::array({sceneLoader({{"_sceneName", "extra"}, {"_preload", true}})}));
  world.start({"host", "extra", "s1", "s2"});
  ASSERT_TRUE(world.app().scenes().loadScene("host"));
  world.frames(3);
  ASSERT_FLOAT_EQ(world.on<SceneLoader>("host")->asyncSceneLoad()->progress(), 0.9f);
  ASSERT_TRUE(world.app().scenes().loadScene("s1"));  // the loader goes with its scene
  const auto later = project::level_management::SceneUtility::LoadScene("s2");
  world.frames(3);
  // Done within three frames, while the abandoned scene is absent from the list below: the preload
  // neither blocks the later load nor arrives.
  EXPECT_TRUE(later->isDone());
  EXPECT_EQ(world.loaded(), (Names{"s1", "s2"}));
  EXPECT_EQ(world.log.errors(), Names{});
}

TEST_F(Loading, LoadIgnoresALoadedSceneAndARunningLoad) {
  world.scene("host", Json::array({sceneLoader({{"_sceneName", "extra"}})}));
  world.scene("single",
              Json::array({sceneLoader({{"_sceneName", "extra"}, {"_loadSceneMode", "Single"}})}));
  world.start({"host", "extra", "single"});
  ASSERT_TRUE(world.app().scenes().loadScene("host"));
  ASSERT_TRUE(world.app().scenes().loadScene("extra", engine::LoadSceneMode::Additive));
  SceneLoader& loader = *world.on<SceneLoader>("host");
  loader.Load();
  EXPECT_EQ(loader.asyncSceneLoad(), nullptr);

  // A loader with no mode given adds its scene, so the host stays and extra joins it. In Single
  // mode extra replaces the host.
  const struct {
    std::string host;
    Names after;
  } cases[] = {{"host", {"host", "extra"}}, {"single", {"extra"}}};
  for (const auto& c : cases) {
    ASSERT_TRUE(world.app().scenes().loadScene(c.host));
    SceneLoader& l = *world.on<SceneLoader>(c.host);
    l.Load();
    // Kept before the frames run: in Single mode the load takes the loader's own scene away, so l
    // must not be used after them.
    const auto load = l.asyncSceneLoad();
    l.Load();
    EXPECT_EQ(l.asyncSceneLoad(), load) << c.host;
    world.frames(5);
    EXPECT_EQ(world.loaded(), c.after) << c.host;
  }
}

// The delay is two seconds of game time. At scale 1, run(1.9) steps 114 frames and the two below
// make 116, about 1.93 s, still short. At 0.5 the same delay takes 4 s of real time, and at 0 it
// never ends.
TEST_F(Loading, ADelayedLoadWaitsForScaledGameTime) {
  world.scene("host", Json::array({sceneLoader({{"_sceneName", "extra"}})}));
  world.start({"host", "extra"});
  const struct {
    float timeScale;
    double seconds;
    bool loaded;
  } cases[] = {
      {1, 1.9, false}, {1, 2.1, true}, {0.5f, 3.9, false}, {0.5f, 4.1, true}, {0, 5, false}};
  for (const auto& c : cases) {
    // Replaces the last round's scenes, so extra is gone and a wait that had not ended goes with
    // its loader.
    ASSERT_TRUE(world.app().scenes().loadScene("host"));
    world.app().time().setTimeScale(c.timeScale);
    world.on<SceneLoader>("host")->Load(2);
    world.run(c.seconds);
    world.frames(2);  // the load itself: read, then activate
    EXPECT_EQ(world.app().scenes().isLoaded("extra"), c.loaded)
        << c.timeScale << " after " << c.seconds << " s";
  }
}

TEST_F(Loading, AnUnknownSceneIsOneErrorNamingTheField) {
  world.scene("host", Json::array({sceneLoader({{"_sceneName", "nowhere"}, {"_preload", true}})}));
  world.start({"host"});
  ASSERT_TRUE(world.app().scenes().loadScene("host"));
  world.frames(2);
  world.on<SceneLoader>("host")->Load();
  world.frames(2);
  EXPECT_EQ(world.loaded(), Names{"host"});
  const Names errors = world.log.errors();
  ASSERT_EQ(errors.size(), 2u);  // the preload, then the load
  // Both attempts report this text, but the one made at the start puts the scene file's path
  // before it. That path begins in a temporary folder, so only the end of the line is compared.
  const std::string line =
      "SceneLoader on 'host' (scene \"host\"): _sceneName: no scene \"nowhere\" in the build list";
  EXPECT_TRUE(errors[0].ends_with("scenes/host.scene.json: " + line)) << errors[0];  // at start
  EXPECT_EQ(errors[1], line);
}

// --- SceneUnloader -----------------------------------------------------------------------------

TEST_F(Loading, TheUnloaderUnloadsItsOwnSceneOnce) {
  world.scene("host", Json::array({{{"type", "SceneUnloader"}}}));
  world.start({"host", "extra"});
  ASSERT_TRUE(world.app().scenes().loadScene("host"));
  ASSERT_TRUE(world.app().scenes().loadScene("extra", engine::LoadSceneMode::Additive));
  auto& unloader = *world.on<project::SceneUnloader>("host");
  unloader.UnloadScene();
  // The operation is taken now, because the unloader goes with its scene in the next frame and
  // cannot be asked afterwards.
  const auto unload = unloader.unloadOperation();
  ASSERT_NE(unload, nullptr);
  unloader.UnloadScene();
  EXPECT_EQ(unloader.unloadOperation(), unload);
  world.frames(1);
  EXPECT_TRUE(unload->isDone());
  EXPECT_EQ(world.loaded(), Names{"extra"});
  EXPECT_EQ(world.log.errors(), Names{});
}

// --- SceneDependencyManager --------------------------------------------------------------------

Json dependencies(const Names& scenes, const Names& progress) {
  Json variables = Json::array();
  for (const std::string& p : progress) variables.push_back("assets/flow/" + p);
  return {{"type", "SceneDependencyManager"},
          {"_requiredScenes", scenes},
          {"_loadProgress", variables}};
}

TEST_F(Loading, ASceneThatSeveralScenesNeedLoadsOnce) {
  world.scene("a", Json::array({dependencies({"shared"}, {"progress_a"})}));
  world.scene("b", Json::array({dependencies({"shared"}, {"progress_b"})}));
  world.start({"a", "b", "shared"});
  // Both come alive in the same frame.
  ASSERT_TRUE(world.app().scenes().loadScene("a"));
  // Additive keeps a in place. No frame passes between the two, so b finds the shared scene still
  // loading, not yet loaded.
  ASSERT_TRUE(world.app().scenes().loadScene("b", engine::LoadSceneMode::Additive));
  // The running loads are listed once for all managers; a second entry here would mean a second
  // copy of the shared scene.
  EXPECT_EQ(project::SceneDependencyManager::loadingOperations().size(), 1u);
  world.frames(5);
  EXPECT_EQ(world.loaded(), (Names{"a", "b", "shared"}));
  EXPECT_FLOAT_EQ(world.var<common::variables::FloatVariable>("progress_a").Value(), 1);
  // b started nothing, so it has no load to follow.
  EXPECT_FLOAT_EQ(world.var<common::variables::FloatVariable>("progress_b").Value(), 0);
}

TEST_F(Loading, ProgressFollowsTheListedScenesAndReEnablingReloadsWhatWasUnloaded) {
  world.scene("c", Json::array({dependencies({"s1", "s2"}, {"progress"})}));
  world.start({"c", "s1", "s2"});
  auto& progress = world.var<common::variables::FloatVariable>("progress");
  // One sample per frame: after the first the scenes are read but not activated, which gives 0.9;
  // after the second they are in, and the value must then hold at 1.
  std::vector<float> seen;
  ASSERT_TRUE(world.app().scenes().loadScene("c"));
  for (int i = 0; i < 5; ++i) {
    world.frames(1);
    seen.push_back(progress.Value());
  }
  EXPECT_EQ(seen, (std::vector<float>{0.9f, 1, 1, 1, 1}));
  EXPECT_EQ(world.loaded(), (Names{"c", "s1", "s2"}));

  ASSERT_NE(world.app().scenes().unloadSceneAsync("s1"), nullptr);
  world.frames(1);
  engine::SceneObject& manager = world.on<project::SceneDependencyManager>("c")->sceneObject();
  // Switching the object off and on makes the manager look at its scenes again. s2 is still loaded
  // and is left alone, so s1 comes back behind it in load order.
  manager.setActive(false);
  manager.setActive(true);
  world.frames(3);
  EXPECT_EQ(world.loaded(), (Names{"c", "s2", "s1"}));
  EXPECT_EQ(world.log.errors(), Names{});
}

// --- SceneUtility::SwapScenes ------------------------------------------------------------------

/// Runs a swap on a code scene of its own, recording what the callback saw.
struct Swapper : engine::Component {
  int calls = 0;
  Names seenAtCall;
  // Runs the swap as a routine of this component, which the callback also writes to, so the
  // component has to sit in a scene that the swap does not unload.
  void swap(const std::string& toUnload, const std::string& toLoad) {
    startRoutine(project::level_management::SceneUtility::SwapScenes(toUnload, toLoad, [this] {
      ++calls;
      for (const auto& s : app().scenes().scenes()) seenAtCall.push_back(s->name());
    }));
  }
};

TEST_F(Loading, ASwapCallsBackOnceBeforeEitherSceneChanges) {
  world.write("scenes/broken.scene.json", "[1, 2");
  world.start({"extra", "shared", "broken"});
  const struct {
    std::string toUnload, toLoad;
    // 0 where the new scene cannot be loaded: the callback comes only once that scene is ready to
    // take over, so a failed load announces nothing.
    int calls;
    Names after;
    int errors;
  } cases[] = {
      {"extra", "shared", 1, {"swapper", "shared"}, 0},
      {"nothing", "shared", 1, {"swapper", "extra", "shared"}, 1},  // the load goes on alone
      {"extra", "nowhere", 0, {"swapper", "extra"}, 1},
      {"extra", "broken", 0, {"swapper", "extra"}, 1},  // the old scene stays
  };
  for (const auto& c : cases) {
    world.app().scenes().unloadAll();
    world.log.clear();
    auto& swapper =
        world.app().scenes().createScene("swapper").createObject("s").addComponent<Swapper>();
    ASSERT_TRUE(world.app().scenes().loadScene("extra", engine::LoadSceneMode::Additive));
    swapper.swap(c.toUnload, c.toLoad);
    world.frames(10);
    EXPECT_EQ(swapper.calls, c.calls) << c.toUnload << " -> " << c.toLoad;
    if (c.calls) {
      EXPECT_EQ(swapper.seenAtCall, (Names{"swapper", "extra"})) << c.toUnload;
    }
    EXPECT_EQ(world.loaded(), c.after) << c.toUnload << " -> " << c.toLoad;
    EXPECT_EQ(world.log.errors().size(), static_cast<std::size_t>(c.errors)) << c.toLoad;
  }
}

}  // namespace
