// The numbers that make hits feel heavy: the freeze and the shake of a slash by combo, the
// feedback of a plain and a solid contact, who punches and who is knocked back, the size of the
// slash effects by combo, and the timetable of a death. Any change to one of them shows here.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/animator.hpp"
#include "engine/assets/scene_reader.hpp"
#include "engine/assets/template.hpp"
#include "engine/physics3d/rigid_body3d.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/tween/tween_manager.hpp"
#include "game/feel/haptic_event.hpp"
#include "game/feel/screen_shake.hpp"
#include "game/gameplay/enemy_controller.hpp"
#include "game/ui/ui_manager.hpp"
#include "player_fixture.hpp"

namespace {

using engine::Vec2;
using engine::Vec3;
using engine::haptics::HapticType;
using project::EnemyController;
using project::EntityVisuals;
using test::Json;
using test::PlayerWorld;
using Type = project::PlayerInput::InputType;

// Real seconds per frame while a freeze is timed: fine enough to tell 0.0333 from 0.0330.
constexpr double kFine = 1e-4;

Json renderer(const char* material) {
  return {{"type", "MeshRenderer"}, {"mesh", "assets/meshes/cylinder"}, {"material", material}};
}

/// The player's arena with the screen shake, a bare HUD for the combo count, and one enemy two
/// units to the player's right (not touching it). The enemy's model carries an animator with the
/// fighters' parameters, a body, an accessory and a sliced copy of two pieces.
struct HitArena {
  explicit HitArena(Json enemyFields = Json::object(), Json extra = Json::array())
      : w(Type::Tactical, Json::object(), Json::object(), objects(std::move(enemyFields), extra),
          0) {
    enemy = w.scene.findObject("Enemy")->getComponent<EnemyController>();
    enemyVisuals = enemy->getComponent<EntityVisuals>();
    shake = w.scene.findObjectOfType<project::ScreenShake>();
    ui = w.scene.findObjectOfType<project::ui::UIManager>();
    haptic = w.app.subsystem<engine::AssetDatabase>().load<common::feedbacks::haptics::HapticEvent>(
        "assets/feel/haptic_hits");
    haptic->Event.add([this] { felt.push_back(haptic->_type); });
    w.step(2);
  }

  static Json objects(Json enemyFields, const Json& extra) {
    enemyFields["type"] = "EnemyController";
    enemyFields["haptic"] = "assets/feel/haptic_hits";
    Json out = Json::array({
        {{"id", 50},
         {"name", "Feel"},
         {"components", {{{"type", "ScreenShake"}}, {{"type", "UIManager"}}}}},
        {{"id", 60},
         {"name", "Enemy"},
         {"transform", {{"position", {2, 0, 0}}}},
         {"components",
          {{{"type", "RigidBody2D"}, {"linearDrag", 5}, {"freezeRotation", true}},
           {{"type", "CircleCollider2D"}, {"radius", 0.4}},
           enemyFields,
           {{"type", "EntityVisuals"},
            {"visuals", {{"object", 61}}},
            {"entityMesh", {{"object", 62}, {"component", "MeshRenderer"}}},
            {"accesoryMeshes", {{{"object", 63}, {"component", "MeshRenderer"}}}},
            {"fadeAccesoryMaterial", "assets/enemies/grunt_fade"},
            {"slashParticPrefab", "prefabs/slash_arc"},
            {"sparksParticPrefab", "prefabs/collision_sparks"},
            {"meshToSlice", {{"object", 64}}}}}}},
        {{"id", 61},
         {"name", "Model"},
         {"parent", 60},
         {"components", {{{"type", "Animator"}, {"controller", "assets/anim/player_controller"}}}}},
        {{"id", 62},
         {"name", "Body"},
         {"parent", 61},
         {"components", {renderer("assets/enemies/grunt_body")}}},
        {{"id", 63},
         {"name", "Horn"},
         {"parent", 62},
         {"components", {renderer("assets/enemies/grunt_horn")}}},
        {{"id", 64}, {"name", "Sliced"}, {"parent", 61}, {"active", false}},
    });
    for (int id : {65, 66})
      out.push_back(
          {{"id", id},
           {"name", "Piece " + std::to_string(id)},
           {"parent", 64},
           {"components", {renderer("assets/enemies/grunt_fade"), {{"type", "RigidBody3D"}}}}});
    for (const Json& o : extra) out.push_back(o);
    return out;
  }

  /// Real seconds the time scale stays at 0 from now on.
  double freezeSeconds() {
    double t = 0;
    while (w.app.time().timeScale() == 0 && t < 1) {
      w.app.step(kFine);
      t += kFine;
    }
    return t;
  }
  /// Moves the enemy at `velocity` for one physics tick: its contact speed from then on.
  void enemyMoving(Vec2 velocity) {
    enemy->rb()->setVelocity(velocity);
    const auto before = w.app.time().physicsStepCount();
    while (w.app.time().physicsStepCount() == before) w.step();
  }
  /// A trigger fired and not yet taken by a transition (no frame has run since).
  bool trigger(EntityVisuals* v, std::int32_t key) const { return v->animator()->getBool(key); }
  /// The hit punch of `v`'s model is running.
  static bool punching(PlayerWorld& w, EntityVisuals* v) {
    return engine::tween::TweenManager::of(w.app).isTweening(*v->model());
  }

  PlayerWorld w;
  EnemyController* enemy = nullptr;
  EntityVisuals* enemyVisuals = nullptr;
  project::ScreenShake* shake = nullptr;
  project::ui::UIManager* ui = nullptr;
  common::feedbacks::haptics::HapticEvent* haptic = nullptr;
  std::vector<HapticType> felt;
};

// The c-th slash of one touch freezes for (1 + 0.125 (c − 1)) × 0.0333 real seconds and shakes
// with 0.25 times the same factor, along the axes of the line from the player to the enemy.
struct ComboCase {
  int combo;
  double freeze;
  float shake;
};
const ComboCase kCombos[] = {
    {1, 0.0333, 0.25f},   {2, 0.0374625, 0.28125f}, {3, 0.041625, 0.3125f},
    {5, 0.04995, 0.375f}, {9, 0.0666, 0.5f},
};

/// A lethal slash of the arena's enemy as the `combo`-th slash of the touch.
void slashAsCombo(HitArena& a, int combo) {
  for (int i = 1; i < combo; ++i) a.ui->didSlash({});
  a.w.controller->dashMove({1, 0}, 8);
  a.enemy->receiveCollision(nullptr);
  ASSERT_TRUE(a.enemy->dead());
}

TEST(HitFeel, ASlashFreezesLongerWithEachComboStep) {
  for (const ComboCase& c : kCombos) {
    SCOPED_TRACE(c.combo);
    HitArena a;
    slashAsCombo(a, c.combo);
    EXPECT_EQ(a.w.timeScale(), 0);
    EXPECT_NEAR(a.freezeSeconds(), c.freeze, 1.5 * kFine);
    EXPECT_EQ(a.w.timeScale(), 1);
  }
}

TEST(HitFeel, ASlashShakesHarderWithEachComboStep) {
  for (const ComboCase& c : kCombos) {
    SCOPED_TRACE(c.combo);
    HitArena a;
    const Vec2 before = a.shake->currentTrauma();
    const float angleBefore = a.shake->currentTraumaAngle();
    slashAsCombo(a, c.combo);
    // Straight to the right: only the x axis shakes; the roll always gets 1.
    EXPECT_FLOAT_EQ(a.shake->currentTrauma().x - before.x, c.shake);
    EXPECT_EQ(a.shake->currentTrauma().y, before.y);
    EXPECT_FLOAT_EQ(a.shake->currentTraumaAngle() - angleBefore, 1);
    EXPECT_EQ(a.felt, std::vector{HapticType::Selection});
  }
}

TEST(HitFeel, AContactFreezesAndShakesByItsKindFromTheFeedbackSpeedOn) {
  struct Case {
    const char* name;
    bool solid;
    float enemySpeed;  // feedback from 0.5 (the default knockbackFeedbackMinReqSpd)
    double freeze;
    float shake;
  };
  const Case cases[] = {
      {"plain", false, 1, 0.005, 0.05f},           {"solid", true, 1, 0.01, 0.1f},
      {"plain at 0.5", false, 0.5f, 0.005, 0.05f}, {"solid at 0.5", true, 0.5f, 0.01, 0.1f},
      {"plain, slower", false, 0.49f, 0, 0},       {"solid, slower", true, 0.49f, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HitArena a(Json{{"solid", c.solid}});
    a.enemyMoving({c.enemySpeed, 0});
    const Vec2 before = a.shake->currentTrauma();
    const float angleBefore = a.shake->currentTraumaAngle();
    a.enemy->receiveCollision(nullptr);
    EXPECT_FALSE(a.enemy->dead());
    EXPECT_FLOAT_EQ(a.shake->currentTrauma().x - before.x, c.shake);
    EXPECT_FLOAT_EQ(a.shake->currentTraumaAngle() - angleBefore, c.shake > 0 ? 1 : 0);
    EXPECT_NEAR(a.freezeSeconds(), c.freeze, 1.5 * kFine);
    EXPECT_EQ(a.felt, c.shake > 0 ? std::vector{HapticType::Selection} : std::vector<HapticType>{});
  }
}

/// A model's hit punch: how long it runs in game seconds, and how far it swells.
struct Blink {
  double seconds = 0;
  float size = 0;
};
constexpr Blink kNoBlink{}, kLight{0.125, 0.25f}, kStrong{0.25, 0.333f};

/// Follows both models' punches to their ends (freezes stretch them in real time only).
std::pair<Blink, Blink> blinks(HitArena& a, EntityVisuals* first, EntityVisuals* second) {
  std::pair<Blink, Blink> out;
  std::pair<bool, bool> running{HitArena::punching(a.w, first), HitArena::punching(a.w, second)};
  const double start = a.w.app.time().time();
  for (int i = 0; i < 400 && (running.first || running.second); ++i) {
    a.w.app.step(0.002);
    const double t = a.w.app.time().time() - start;
    auto follow = [&](EntityVisuals* v, bool& on, Blink& blink) {
      if (!on) return;
      on = HitArena::punching(a.w, v);
      if (!on) blink.seconds = t;
      blink.size = std::max(blink.size, std::abs(v->model()->localScale().x - 1));
    };
    follow(first, running.first, out.first);
    follow(second, running.second, out.second);
  }
  return out;
}

TEST(HitFeel, WhoPunchesWhoIsKnockedBackAndWhoBlinks) {
  struct Case {
    const char* name;
    Json enemy;
    bool dash;         // the player dashes (else it stands)
    float enemySpeed;  // the enemy's own speed at the contact
    bool enemyPunch, enemyKnockback, playerKnockback;
    Blink enemyBlink, playerBlink;
  };
  const Json armour = {{"go", {{"object", 70}}}, {"health", 2}, {"hittableDotProd", -1}};
  const Json boss = {{"boss", true}, {"accessories", {armour}}};
  const Json solidFacingAway = {{"solid", true}, {"killableDotProd", 2}};
  // clang-format off
  const Case cases[] = {
      {"slash",                       {},                          true,  0, false, false, false, kStrong,  kLight},
      {"armour takes the slash",      boss,                        true,  0, false, true,  false, kStrong,  kLight},
      {"solid, dashed against",       solidFacingAway,             true,  0, false, true,  false, kLight,   kNoBlink},
      {"solid, runs into the player", {{"solid", true}},           false, 1, true,  false, true,  kNoBlink, kLight},
      {"plain, too slow a dash",      {{"killMinReqSpd", 100}},    true,  0, false, false, false, kLight,   kNoBlink},
      {"plain, runs into the player", {},                          false, 1, true,  false, true,  kNoBlink, kLight},
      {"plain, both at rest",         {},                          false, 0, false, false, false, kNoBlink, kNoBlink},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HitArena a(c.enemy.is_null() ? Json::object() : c.enemy,
               Json::array({{{"id", 70}, {"name", "Plate"}, {"parent", 61}}}));
    if (c.enemySpeed > 0) a.enemyMoving({-c.enemySpeed, 0});
    // Dashing away, so that no second contact follows within the blinks.
    if (c.dash) a.w.controller->dashMove({-1, 0}, 8);
    a.enemy->receiveCollision(nullptr);
    EntityVisuals* e = a.enemyVisuals;
    EntityVisuals* p = a.w.visuals;
    EXPECT_EQ(a.trigger(e, e->punchHash()), c.enemyPunch);
    EXPECT_EQ(a.trigger(e, e->knockbackHash()), c.enemyKnockback);
    EXPECT_EQ(a.trigger(p, p->knockbackHash()), c.playerKnockback);
    EXPECT_FALSE(a.trigger(p, p->punchHash()));
    const auto [enemyBlink, playerBlink] = blinks(a, e, p);
    EXPECT_NEAR(enemyBlink.seconds, c.enemyBlink.seconds, 0.005);
    EXPECT_NEAR(enemyBlink.size, c.enemyBlink.size, 0.01f);
    EXPECT_NEAR(playerBlink.seconds, c.playerBlink.seconds, 0.005);
    EXPECT_NEAR(playerBlink.size, c.playerBlink.size, 0.01f);
  }
}

TEST(HitFeel, SlashEffectsGrowAnEighthPerComboStep) {
  // Each effect's root and its first child grow by 1 + 0.125 × combo, so the child grows by the
  // square in the world; the arc sits below and in front of the enemy, the sparks in front.
  struct Effect {
    const char* tmpl;
    Vec3 offset;
  };
  const Effect effects[] = {{"prefabs/slash_arc", {0, -0.5f, -2.25f}},
                            {"prefabs/collision_sparks", {0, 0, -1}}};
  struct Case {
    int combo;
    float scale;
  };
  for (const Case c : {Case{0, 1}, Case{1, 1.125f}, Case{4, 1.5f}, Case{8, 2}}) {
    SCOPED_TRACE(c.combo);
    HitArena a;
    auto& assets = a.w.app.subsystem<engine::AssetDatabase>();
    const auto roots = a.w.scene.rootTransforms();
    a.enemyVisuals->slashed(c.combo);
    for (const Effect& effect : effects) {
      SCOPED_TRACE(effect.tmpl);
      // The template's own scales, from a copy of it.
      engine::Template& tmpl = *assets.load<engine::Template>(effect.tmpl);
      engine::SceneObject* plain =
          engine::instantiateInto(a.w.scene, tmpl, {}, engine::Quat::identity());
      const Vec3 rootScale = plain->transform().localScale();
      const Vec3 childScale = plain->transform().child(0).localScale();
      const std::string name = plain->name();
      a.w.app.destroyImmediate(*plain);

      engine::SceneObject* spawned = nullptr;
      for (engine::Transform* t : a.w.scene.rootTransforms())
        if (t->sceneObject().name() == name && std::ranges::find(roots, t) == roots.end())
          spawned = &t->sceneObject();
      ASSERT_NE(spawned, nullptr);
      const Vec3 at = a.enemy->transform().position() + effect.offset;
      EXPECT_LT(Vec3::distance(spawned->transform().position(), at), 1e-4f);
      EXPECT_LT(Vec3::distance(spawned->transform().localScale(), rootScale * c.scale), 1e-4f);
      EXPECT_LT(Vec3::distance(spawned->transform().child(0).localScale(), childScale * c.scale),
                1e-4f);
    }
  }
}

TEST(HitFeel, ADeathSlicesAtAThirdOfASecondFadesThePiecesLastAndEndsOnTime) {
  // The accessories fade over the whole death; the body turns into its pieces at 0.3 s, which
  // fly off at 10 units per second (plus up to 1 at random); the pieces fade over the last fifth;
  // the object goes at the end. A death shorter than 0.3 s ends before the pieces show.
  constexpr double kDt = 0.005;
  for (const double dur : {1.0, 0.5, 0.2}) {
    SCOPED_TRACE(dur);
    HitArena a;
    engine::Ref<engine::SceneObject> enemy(&a.enemy->sceneObject());
    engine::SceneObject& body = *a.w.scene.findObject("Enemy/Model/Body");
    engine::SceneObject& sliced = *a.w.scene.findObject("Enemy/Model/Sliced", true);
    auto* horn =
        a.w.scene.findObject("Enemy/Model/Body/Horn")->getComponent<engine::render::MeshRenderer>();
    auto* piece = a.w.scene.findObject("Enemy/Model/Sliced/Piece 65", true);
    auto* pieceRenderer = piece->getComponent<engine::render::MeshRenderer>();
    auto* pieceBody = piece->getComponent<engine::physics3d::RigidBody3D>();

    a.enemyVisuals->fadeAndDestroy(static_cast<float>(dur));
    const double start = a.w.app.time().time();
    double slicedAt = -1, fadeAt = -1, goneAt = -1;
    float hornHalfway = -1, hornLast = 1, pieceLast = 1;
    while (goneAt < 0 && a.w.app.time().time() - start < 2) {
      a.w.app.step(kDt);
      const double t = a.w.app.time().time() - start;
      if (!enemy) {
        goneAt = t;
        break;
      }
      if (slicedAt < 0 && sliced.activeSelf()) {
        slicedAt = t;
        EXPECT_FALSE(body.activeSelf()) << "the body makes way for its pieces";
        EXPECT_NEAR(pieceBody->velocity().z, 10, 1.0001f);
      }
      if (fadeAt < 0 && pieceRenderer->material()->color.a < 1) fadeAt = t;
      if (hornHalfway < 0 && t >= dur / 2) hornHalfway = horn->material()->color.a;
      hornLast = horn->material()->color.a;
      pieceLast = pieceRenderer->material()->color.a;
    }
    EXPECT_NEAR(goneAt, dur, 1.5 * kDt);
    if (dur > 0.3) {
      EXPECT_NEAR(slicedAt, 0.3, 1.5 * kDt);
      EXPECT_NEAR(fadeAt, 0.8 * dur, 1.5 * kDt);
    } else {
      EXPECT_EQ(slicedAt, -1) << "gone before the pieces show";
    }
    EXPECT_GT(hornHalfway, 0) << "the accessory is still fading half way through";
    EXPECT_LT(hornHalfway, 1);
    // On the last frame before it goes, everything has all but faded out.
    EXPECT_LT(hornLast, 0.01f);
    if (dur > 0.3) {
      EXPECT_LT(pieceLast, 0.01f);
    }
  }
}

}  // namespace
