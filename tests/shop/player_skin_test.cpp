// The skin chosen in the shop is what the player wears in a level: the shipped levels over a
// copy of the shipped content, with one more skin ("heavy") that brings its own player prefab.

#include "game/shop/player_skin.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/asset_database.hpp"
#include "engine/assets/content.hpp"
#include "engine/assets/read_context.hpp"
#include "engine/assets/scene_reader.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/screen.hpp"
#include "engine/core/transform.hpp"
#include "engine/prefs/preferences.hpp"
#include "engine/prefs/prefs_key.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/trail_renderer.hpp"
#include "game/bot/level_runner.hpp"
#include "game/gameplay/enemy_controller.hpp"
#include "game/gameplay/entity_visuals.hpp"
#include "game/gameplay/player_controller.hpp"
#include "game/gameplay/player_input.hpp"
#include "game/gameplay/player_visuals.hpp"
#include "game/shop/skin.hpp"
#include "game/shop/skin_variable.hpp"
#include "support/paths.hpp"
#include "support/temp_dir.hpp"

namespace {

using Json = nlohmann::json;
using engine::Color;
using project::PlayerSkin;
using project::Skin;

constexpr double kDt = 1.0 / 60;

// Each test works on its own copy of the content, changed on disk before the application first
// reads it. The members are public because the case table below reaches them through a WornSkin
// reference, which protected access would not allow from a derived test.
class WornSkin : public ::testing::Test {
 public:
  void SetUp() override {
    engine::Log::setEcho(false);
    engine::Screen::reset();
    // Cleared before the application starts, so a value inherited from the shell cannot influence
    // the run.
    unsetenv(engine::PrefsKey::kEnvironmentSetting);
    config.contentDir = content_.dir();
    config.dataDir = content_.dataDir();
    std::filesystem::copy(testsupport::contentDir(), config.contentDir,
                          std::filesystem::copy_options::recursive);
    // The shipped player with a box for a body: a look the player prefab cannot give.
    Json heavy = Json::parse(std::ifstream(config.contentDir + "/prefabs/player.prefab.json"));
    // The body is found by name, and its mesh is set on the first component, so the prefab must
    // keep the mesh component first.
    for (Json& o : heavy["objects"])
      if (o.value("name", "") == "Body") o["components"][0]["mesh"] = "assets/meshes/cube";
    write("prefabs/player_heavy.prefab.json", heavy.dump());
    // The new skin keeps jade's colours and differs in its prefab and in being unlocked from the
    // start. Checks on "heavy" therefore expect jade's look on another model.
    Json skin = Json::parse(std::ifstream(config.contentDir + "/assets/skins/jade.json"));
    skin["_playerPrefab"] = "prefabs/player_heavy";
    skin["_unlockedByDefault"] = true;
    write("assets/skins/heavy.json", skin.dump());
    Json selected =
        Json::parse(std::ifstream(config.contentDir + "/assets/shop/selected_skin.json"));
    // Added at the end because the selection is stored as an index: the skins before it keep their
    // places.
    selected["_skins"].push_back("assets/skins/heavy");
    write("assets/shop/selected_skin.json", selected.dump());
    // Comes last, since the application must find the edited files when it loads its content.
    open();
  }
  void TearDown() override {
    app.reset();
    engine::Screen::reset();
    engine::Log::setEcho(true);
  }

  // Restarts the application over the same folders. The old one is destroyed before the new one is
  // created, so the two never use the data folder together. Stored preferences stay on disk, while
  // loaded assets and scenes start afresh.
  void open() {
    app.reset();
    app = std::make_unique<engine::Application>(config);
    ASSERT_TRUE(engine::installContent(*app));
  }
  Skin& skin(const std::string& name) {
    return *app->subsystem<engine::AssetDatabase>().load<Skin>("assets/skins/" + name);
  }
  project::SkinVariable& selection() {
    return *app->subsystem<engine::AssetDatabase>().load<project::SkinVariable>(
        "assets/shop/selected_skin");
  }
  // Owns and wears `name`, as a purchase and a press on Select would.
  void wear(const std::string& name) {
    // The skin is unlocked first because the selection on the next line has to succeed.
    skin(name).ForceUnlock();
    ASSERT_TRUE(skin(name).Select());
  }
  void load(const std::string& scene) {
    ASSERT_TRUE(app->scenes().loadScene(scene));
    // Gives the level's components two frames to start and the skin time to be applied before
    // anything is checked.
    for (int i = 0; i < 2; ++i) app->step(kDt);
  }
  // Looks the player up anew on each call, as a level load or a skin with its own prefab puts
  // another object in its place. It returns a reference, so a missing player is thrown and fails
  // the test.
  PlayerSkin& player() {
    auto* p = app->scenes().findObjectOfType<PlayerSkin>();
    if (!p) throw std::runtime_error("no player");
    return *p;
  }
  Color colorOf(const std::string& part) {
    engine::Transform* t = player().transform().find(part);
    if (!t) throw std::runtime_error("no " + part);
    // The parts include meshes, trails and particles, so the search goes by their common base
    // class and takes the first renderer on the object.
    for (const auto& c : t->sceneObject().components())
      if (auto* r = dynamic_cast<engine::render::Renderer*>(c.get()))
        return r->sharedMaterial()->color;
    throw std::runtime_error("no renderer on " + part);
  }
  // Compares every coloured part with the skin asset itself, so the expected colours follow the
  // content. The effect colours are checked apart from the renderers because they are handed over
  // when a slash lands.
  void expectWears(const std::string& name) {
    const project::PlayerLook& look = skin(name).Look();
    EXPECT_EQ(player().Worn(), &skin(name));
    EXPECT_EQ(colorOf("Model/Body"), look.body);
    EXPECT_EQ(colorOf("Model/Body/Head"), look.head);
    EXPECT_EQ(colorOf("Model/Body/Visor"), look.visor);
    EXPECT_EQ(colorOf("Model/Sword/Blade"), look.blade);
    EXPECT_EQ(colorOf("Model/Sword/Blade Tip"), look.swordTrail);
    EXPECT_EQ(colorOf("Body Trail"), look.bodyTrail);
    EXPECT_EQ(colorOf("Model/Sword/Sword Particles"), look.swordSparks);
    const project::EffectColors* effects =
        player().getComponent<project::PlayerVisuals>()->effectColors();
    ASSERT_NE(effects, nullptr);
    EXPECT_EQ(effects->slash, look.slash);
    EXPECT_EQ(effects->sparks, look.sparks);
  }
  void write(const std::string& path, const std::string& text) { content_.write(path, text); }

  // Declared before the application and so destroyed after it: the temporary folder is still there
  // while the application shuts down.
  const testsupport::TempContent content_{"worn-skin"};
  engine::ApplicationConfig config;
  std::unique_ptr<engine::Application> app;
};

TEST_F(WornSkin, TheSelectedSkinsColoursReachThePlayerAndItsSlashesButNotTheSharedMaterials) {
  for (const char* name : {"ember", "jade", "ronin"}) {
    SCOPED_TRACE(name);
    wear(name);
    load("level_01");
    expectWears(name);
    // Everyone else keeps the shared materials.
    auto& db = app->subsystem<engine::AssetDatabase>();
    // The shared materials carry the look of "ronin". If a skin were painted straight onto them,
    // the passes for "ember" and "jade" would change these colours.
    EXPECT_EQ(db.load<engine::render::Material>("assets/arena/player_body")->color,
              skin("ronin").Look().body);
    EXPECT_EQ(db.load<engine::render::Material>("assets/arena/sword")->color,
              skin("ronin").Look().blade);

    // A slash over an enemy comes in the worn skin's colours.
    auto* enemy = app->scenes().findObjectOfType<project::EnemyController>();
    ASSERT_NE(enemy, nullptr);
    // The hit is triggered directly with the colours the player would pass on, so no fight has to
    // be played out.
    enemy->getComponent<project::EntityVisuals>()->slashed(
        0, player().getComponent<project::PlayerVisuals>()->effectColors());
    engine::SceneObject* arc = app->scenes().activeScene()->findObject("Slash Arc");
    ASSERT_NE(arc, nullptr);
    for (auto* p : arc->getComponentsInChildren<engine::render::ParticleSystem>())
      EXPECT_EQ(p->sharedMaterial()->color, skin(name).Look().slash);
    // The next skin begins with a new application, without the arc or the level left by this one.
    open();
  }

  // Chosen while a level is open (a shop over a paused level), the skin is worn at once.
  wear("jade");
  load("level_01");
  // No frame runs between this choice and the check, so the player must react to the change itself
  // rather than on a later update.
  wear("ember");
  expectWears("ember");
}

TEST_F(WornSkin, ALockedOrUnreadableSelectionIsWornAsTheDefaultSkin) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas capture nothing and get the fixture
    // as an argument.
    void (*spoil)(WornSkin&);
  };
  const Case cases[] = {
      {"nothing stored", [](WornSkin&) {}},
      {"the worn skin was taken back",
       [](WornSkin& t) {
         // Selecting first and locking afterwards leaves a stored choice that points at a locked
         // skin.
         t.wear("ember");
         t.skin("ember").ResetLocked();
       }},
      {"an index past the list",
       [](WornSkin& t) {
         // Written straight to the store, past the variable. The index 9 must stay beyond the end
         // of the skin list for this case to mean anything.
         t.app->subsystem<engine::Preferences>().obscuredStore().setInt(t.selection().Key(), 9);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.spoil(*this);
    load("level_01");
    expectWears("ronin");
    open();
    // The stored values are wiped in a new application, then another is opened so that the next
    // case begins with nothing read from them.
    app->subsystem<engine::Preferences>().obscuredStore().deleteAll();
    open();
  }
}

TEST_F(WornSkin, ASkinWithItsOwnPrefabReplacesTheLevelsPlayerAndTheLevelIsStillWon) {
  wear("heavy");
  // The level's own settings for its player carry over to the replacement.
  app->scenes().registerScene("one-room", [this](engine::Scene& scene) {
    Json level = Json::parse(std::ifstream(config.contentDir + "/scenes/level_01.scene.json"));
    for (Json& o : level["objects"])
      if (o.value("template", "") == "prefabs/player") {
        o["name"] = "Hero";
        // The nested braces build an object with "component" and "fields", the latter holding
        // maxVelocity 27. That value lets the test tell the level's own setting from the prefab's.
        o["overrides"].push_back(
            {{"component", "PlayerController"}, {"fields", {{"maxVelocity", 27}}}});
      }
    engine::ReadContext ctx(scene.name(), &app->subsystem<engine::AssetDatabase>());
    engine::readSceneObjects(scene, level, ctx);
  });
  // With a single scene in the list, the bot's one level is this one.
  app->scenes().setBuildList({"one-room"});
  // Stored before the load, so the setting is in place when the player starts.
  project::PlayerInput::writeInputType("Tactical");
  load("one-room");

  const auto players = app->scenes().findObjectsOfType<project::PlayerController>(true);
  ASSERT_EQ(players.size(), 1u);  // the replaced one is gone
  engine::SceneObject& hero = players[0]->sceneObject();
  // The origin is the template an object was made from, which proves a real replacement and not a
  // recoloured original.
  EXPECT_EQ(hero.origin().get(), skin("heavy").PlayerPrefab());
  EXPECT_EQ(hero.name(), "Hero");
  EXPECT_EQ(hero.tag(), "Player");
  EXPECT_FLOAT_EQ(players[0]->maxVelocity, 27);
  EXPECT_NEAR(hero.transform().position().y, -4.643f, 1e-4f);
  auto* body = hero.transform()
                   .find("Model/Body")
                   ->sceneObject()
                   .getComponent<engine::render::MeshRenderer>();
  EXPECT_EQ(body->mesh.get(), app->subsystem<engine::AssetDatabase>().load<engine::render::Mesh>(
                                  "assets/meshes/cube"));
  expectWears("heavy");

  project::bot::LevelRunOptions options;
  options.levels = 1;
  options.timeout = 60;
  project::bot::LevelRunner runner(*app, options);
  // 5400 frames of 1/60 s make 90 s, more than the timeout of 60, so the runner's own limit is
  // reached before the frames run out.
  runner.runHeadless(kDt, 60 * 90);
  runner.stop();
  ASSERT_EQ(runner.reports().size(), 1u);
  EXPECT_TRUE(runner.reports()[0].won);
  EXPECT_GT(runner.reports()[0].enemiesKilled, 0);
}

}  // namespace
