// The shipped enemy templates: each one comes up whole, and the ones with a rule of their own
// (the shield, the armour, the hazard, the split) play by it next to the player of the player's
// arena. Set SLASH_ENEMY_SHOTS to a folder to also render the preview scene into PNGs there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/content.hpp"
#include "engine/assets/scene_reader.hpp"
#include "engine/assets/template.hpp"
#include "engine/core/layers.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics2d/circle_collider2d.hpp"
#include "engine/physics2d/physics2d.hpp"
#include "engine/platform/gl_backend.hpp"
#include "engine/platform/sdl_window.hpp"
#include "engine/render/render_system.hpp"
#include "engine/widgets/canvas.hpp"
#include "engine/widgets/image.hpp"
#include "engine/widgets/text_label.hpp"
#include "game/feel/haptic_event.hpp"
#include "game/gameplay/enemy_ai.hpp"
#include "game/gameplay/enemy_controller.hpp"
#include "tests/gameplay/player_fixture.hpp"

namespace {

using engine::Vec2;
using project::EnemyAi;
using project::EnemyController;
using project::EntityVisuals;
using test::PlayerWorld;
using Type = project::PlayerInput::InputType;

const std::vector<std::string> kTemplates = {"grunt",          "chaser",  "shielded", "splitter",
                                             "splitter_small", "spawner", "boss",     "hazard"};

using Json = test::Json;

// The player's arena with the shipped layers, and one enemy template placed by the test.
struct TemplateWorld {
  bool layers = [] {
    engine::Layers::define(8, "Spawning");
    engine::Layers::define(10, "Enemy");
    return true;
  }();
  PlayerWorld w{Type::Tactical, Json::object(), Json::object(), Json::array(), 0};

  TemplateWorld() {
    w.app.subsystem<engine::physics2d::Physics2D>().loadSettings(
        test::contentDir() + "/physics.json", "content/physics.json");
  }

  engine::SceneObject* place(const std::string& name, Vec2 pos) {
    auto* tmpl = w.app.subsystem<engine::AssetDatabase>().load<engine::Template>("prefabs/" + name);
    if (!tmpl) return nullptr;
    return engine::instantiateInto(w.scene, *tmpl, {pos.x, pos.y, 0});
  }

  /// `name` on side `dir` of the player, `gap` away from touching it (below 0: touching), held
  /// still and facing `facing`.
  EnemyController* beside(const std::string& name, Vec2 dir, Vec2 facing, float gap = -0.01f) {
    engine::SceneObject* o = place(name, dir * 5);
    auto* enemy = o->getComponent<EnemyController>();
    const float r = enemy->coll()->radius();
    enemy->rb()->setPosition(dir.normalized() * (0.4f + r + gap));
    w.step(2);
    enemy->ai()->behaviour = EnemyAi::Behaviour::Static;
    enemy->visuals()->look({facing.x, facing.y, 0}, true);
    w.step(3);
    return enemy;
  }
};

TEST(EnemyTemplates, EveryTemplateComesUpWholeAndWithoutAnError) {
  for (const std::string& name : kTemplates) {
    TemplateWorld t;
    engine::LogCapture log;
    engine::SceneObject* o = t.place(name, {2, 3});
    ASSERT_NE(o, nullptr) << name;
    t.w.step(30);
    EXPECT_TRUE(log.errors().empty()) << name << ": " << log.errors().front();
    EXPECT_EQ(o->layer(), engine::Layers::nameToLayer("Enemy")) << name;
    auto* visuals = o->getComponent<EntityVisuals>();
    EXPECT_NE(o->getComponent<EnemyController>(), nullptr) << name;
    EXPECT_NE(o->getComponent<EnemyAi>(), nullptr) << name;
    ASSERT_NE(visuals, nullptr) << name;
    EXPECT_NE(visuals->model(), nullptr) << name;
    // Its notice indicator floats in the world above it.
    auto* canvas = o->getComponentInChildren<engine::widgets::Canvas>();
    ASSERT_NE(canvas, nullptr) << name;
    EXPECT_EQ(canvas->renderMode, engine::widgets::CanvasRenderMode::WorldSpace) << name;
    EXPECT_NE(canvas->sceneObject().getComponentInChildren<engine::widgets::Image>(), nullptr)
        << name;
  }
}

TEST(EnemyTemplates, TheShieldBouncesADashFromTheFrontAndOnlyTheBackIsOpen) {
  struct Case {
    Vec2 facing;  // of the enemy, which sits to the player's right
    bool dies;
  };
  for (const Case c : {Case{{-1, 0}, false}, Case{{0, 1}, false}, Case{{1, 0}, true}}) {
    TemplateWorld t;
    // From a little way off, so that the dash is at full speed when it meets the shield.
    EnemyController* enemy = t.beside("shielded", {1, 0}, c.facing, 0.5f);
    const Vec2 shield = t.w.scene.findObject("Shield")->transform().position().xy();
    EXPECT_GT(Vec2::dot(shield - enemy->rb()->position(), c.facing), 0.3f) << "drawn in front";
    t.w.controller->dashMove({1, 0}, 12);
    t.w.step(10);
    EXPECT_EQ(enemy->dead(), c.dies) << c.facing.x << ", " << c.facing.y;
    if (!c.dies) {
      EXPECT_LT(t.w.velocity().x, 0) << "the player bounces off";
    }
  }
}

TEST(EnemyTemplates, TheBossLosesThePlateOnTheSideItIsHitFrom) {
  // The boss faces down; the player sits on one of its sides and dashes into it.
  struct Case {
    Vec2 side;  // where the boss sits, seen from the player
    const char* plate;
  };
  for (const Case c :
       {Case{{0, 1}, "Plate Front"}, Case{{1, 0}, "Plate Left"}, Case{{-1, 0}, "Plate Right"}}) {
    TemplateWorld t;
    EnemyController* boss = t.beside("boss", c.side, {0, -1});
    ASSERT_GE(boss->accessories().size(), 3u);
    engine::SceneObject* plate = t.w.scene.findObject(c.plate, true);
    ASSERT_NE(plate, nullptr) << c.plate;
    const Vec2 at = plate->transform().position().xy() - boss->rb()->position();
    EXPECT_GT(Vec2::dot(at, -c.side), 0.5f) << c.plate << " is on the player's side";
    t.w.controller->dashMove(c.side, 12);
    t.w.step();
    EXPECT_FALSE(boss->dead()) << c.plate;
    EXPECT_EQ(boss->accessories().size(), 2u) << c.plate;
    EXPECT_EQ(plate->transform().parent(), nullptr) << c.plate << " fell off";
  }
}

TEST(EnemyTemplates, TheHazardCannotBeSlashedAndCountsForNothing) {
  TemplateWorld t;
  EnemyController* hazard = t.beside("hazard", {1, 0}, {0, -1});
  EXPECT_FALSE(hazard->killeable);
  EXPECT_EQ(hazard->progressWeight, 0);
  t.w.controller->dashMove({1, 0}, 12);
  t.w.step(60);
  EXPECT_FALSE(hazard->dead());
}

TEST(EnemyTemplates, TheHazardPunchesEvenWhenItOnlyDrifts) {
  // A slow drift into a resting player: the hazard hits, the plain enemy only bumps.
  struct Case {
    const char* name;
    bool punches;
  };
  for (const Case c : {Case{"grunt", false}, Case{"hazard", true}}) {
    TemplateWorld t;
    EnemyController* enemy = t.beside(c.name, {1, 0}, {-1, 0}, 0.03f);
    auto* hits =
        t.w.app.subsystem<engine::AssetDatabase>().load<common::feedbacks::haptics::HapticEvent>(
            "assets/feel/haptic_hits");
    ASSERT_NE(hits, nullptr);
    int pulses = 0;
    hits->Event.add([&] { ++pulses; });
    enemy->rb()->setVelocity({-0.35f, 0});
    t.w.step(20);
    EXPECT_EQ(pulses > 0, c.punches) << c.name;
  }
}

TEST(EnemyTemplates, ASplitterBreaksIntoSmallOnesThatDoNotSplitAgain) {
  struct Case {
    const char* name;
    std::size_t copies;
  };
  for (const Case c : {Case{"splitter", 2}, Case{"splitter_small", 0}}) {
    TemplateWorld t;
    t.beside(c.name, {1, 0}, {0, -1});
    t.w.controller->dashMove({1, 0}, 12);
    t.w.step(90);
    auto left = t.w.scene.findObjectsOfType<EnemyController>();
    EXPECT_EQ(left.size(), c.copies) << c.name;
    for (EnemyController* copy : left) EXPECT_EQ(copy->sceneObject().name(), "Splitter Small");
  }
}

TEST(EnemyTemplates, ASlainEnemyLeavesAStainAndItsBloodGoesOnceItHasFallen) {
  struct Case {
    const char* name;
    const char* stain;
  };
  for (const Case c : {Case{"grunt", "Blood Stain"}, Case{"splitter_small", "Goo Stain"}}) {
    TemplateWorld t;
    t.beside(c.name, {1, 0}, {0, -1});
    t.w.controller->dashMove({1, 0}, 12);
    t.w.step(240);  // dead, faded and gone; its blood burst has played out
    EXPECT_TRUE(t.w.scene.findObjectsOfType<EnemyController>().empty()) << c.name;
    EXPECT_NE(t.w.scene.findObject(c.stain, true), nullptr) << c.name;
    EXPECT_EQ(t.w.scene.findObject("Blood", true), nullptr) << c.name;
  }
}

// What an enemy makes (split copies, a spawner's enemies, stains, slash effects) joins the enemy's
// own scene, not the active one, and goes when that level unloads.
TEST(EnemyTemplates, WhatAnEnemyMakesStaysInItsLevelAndGoesWithIt) {
  struct Case {
    const char* name;
    std::vector<const char*> made;
  };
  for (const Case& c : {Case{"splitter", {"Splitter Small", "Goo Stain", "Slash Arc"}},
                        Case{"spawner", {"Grunt"}}}) {
    SCOPED_TRACE(c.name);
    TemplateWorld t;
    engine::SceneManager& scenes = t.w.app.scenes();
    engine::Scene& other = scenes.createScene("other");
    ASSERT_TRUE(scenes.setActiveScene(other));
    t.beside(c.name, {1, 0}, {0, -1});
    if (c.made.size() > 1) t.w.controller->dashMove({1, 0}, 12);
    // Effects come and go: each must show up in the enemy's scene at some frame.
    std::set<std::string> seen;
    std::size_t strayed = 0;
    for (int frame = 0; frame < 600 && seen.size() < c.made.size(); ++frame) {
      t.w.step();
      for (const char* made : c.made)
        if (t.w.scene.findObject(made, true)) seen.insert(made);
      strayed = std::max(strayed, other.objectCount());
    }
    EXPECT_EQ(seen.size(), c.made.size());
    EXPECT_EQ(strayed, 0u) << "objects made in the active scene";
    scenes.unloadSceneAsync(t.w.scene);
    t.w.step(2);
    EXPECT_TRUE(scenes.findObjectsOfType<EnemyController>(true).empty());
    EXPECT_EQ(other.objectCount(), 0u);
  }
}

TEST(EnemyTemplates, TheNoticeBadgeAndItsMarkPopAndFadeTogether) {
  TemplateWorld t;
  engine::SceneObject* o = t.place("grunt", {2, 3});
  t.w.step();
  auto* badge =
      t.w.scene.findObject("Grunt/Notice/Badge", true)->getComponent<engine::widgets::Image>();
  auto* mark = t.w.scene.findObject("Grunt/Notice/Badge/Mark", true)
                   ->getComponent<engine::widgets::TextLabel>();
  EXPECT_EQ(badge->alpha(), 0);
  EXPECT_EQ(mark->alpha(), 0) << "hidden with its badge";
  o->getComponent<EntityVisuals>()->noticedPlayer();
  t.w.step(20);
  EXPECT_EQ(badge->alpha(), 1);
  EXPECT_EQ(mark->alpha(), 1);
  t.w.step(60);
  EXPECT_EQ(badge->alpha(), 0);
  EXPECT_EQ(mark->alpha(), 0);
}

// Preview renders for judging the look, only when asked for.
TEST(EnemyTemplates, PreviewShots) {
  const char* dir = std::getenv("SLASH_ENEMY_SHOTS");
  if (!dir || !*dir) GTEST_SKIP() << "set SLASH_ENEMY_SHOTS to a folder to render the preview";
  engine::ApplicationConfig config;
  config.contentDir = test::contentDir();
  config.headless = false;
  engine::Application app(config);
  engine::platform::WindowConfig wc;
  wc.width = 540;
  wc.height = 960;
  wc.visible = false;
  std::string error;
  auto window = engine::platform::SdlWindow::open(wc, error);
  if (!window) GTEST_SKIP() << error;
  auto& render = app.subsystem<engine::render::RenderSystem>();
  ASSERT_TRUE(engine::platform::useWindow(render, *window));
  ASSERT_TRUE(engine::installContent(app));
  auto list = app.scenes().buildList();
  list.push_back("enemy_preview");
  app.scenes().setBuildList(list);
  ASSERT_TRUE(app.scenes().loadScene("enemy_preview"));
  engine::Scene* scene = app.scenes().activeScene();
  auto shot = [&](const char* name, int frames) {
    for (int i = 0; i < frames; ++i) app.step(1.0 / 60);
    render.saveScreenshot(std::string(dir) + "/" + name + ".png");
  };
  auto enemies = scene->findObjectsOfType<EnemyController>();
  for (auto* e : enemies) e->ai()->behaviour = EnemyAi::Behaviour::Static;
  shot("rest", 20);
  for (auto* e : enemies) e->visuals()->noticedPlayer();
  shot("notice", 20);
  auto* player = scene->findObjectOfType<project::PlayerController>();
  auto* grunt = scene->findObject("Grunt", true)->getComponent<EnemyController>();
  auto* prb = player->getComponent<engine::physics2d::RigidBody2D>();
  prb->setPosition(grunt->rb()->position() + Vec2{0, -1.2f});
  shot("before_slash", 2);
  player->dashMove({0, 1}, 14);
  for (const char* name : {"slash_1", "slash_2", "slash_3", "slash_4", "slash_5", "slash_6"})
    shot(name, 1);
  // The death step comes 0.3 s after the hit, the body splits 0.3 s later.
  shot("sliced", 36);
  shot("sliced_later", 12);
  auto* boss = scene->findObject("Boss", true)->getComponent<EnemyController>();
  boss->visuals()->look({0, -1, 0}, true);
  prb->setVelocity({});
  prb->setPosition(boss->rb()->position() + Vec2{0, -1.4f});
  shot("before_boss", 30);
  player->dashMove({0, 1}, 14);
  shot("boss_hit", 12);
  shot("boss_plate_falls", 30);
  render.releaseBackend();
}

}  // namespace
