// A small arena for the player's tests: an orthographic camera over the playfield, the feel
// components, and a player built from the same components as the shipped template, with tuning
// fields given per test. The pointer is driven by a script in world positions.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/anim/animator.hpp"
#include "engine/assets/asset_database.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/screen.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/input.hpp"
#include "engine/physics2d/rigid_body2d.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/render/material.hpp"
#include "game/feel/effect_manager.hpp"
#include "game/feel/hit_stop.hpp"
#include "game/gameplay/entity_visuals.hpp"
#include "game/gameplay/player_controller.hpp"
#include "game/gameplay/player_input.hpp"
#include "game/gameplay/player_visuals.hpp"
#include "game/variables/int_variable.hpp"
#include "support/level.hpp"
#include "support/paths.hpp"

namespace test {

using project::PlayerInput;
using testsupport::contentDir;
using testsupport::Json;
using testsupport::merged;

inline engine::ApplicationConfig headlessConfig() {
  engine::ApplicationConfig c;
  c.contentDir = contentDir();
  return c;
}

/// The player's world. `input`, `controller` and the other fields merge into the components'
/// authored fields; `extra` objects join the scene (walls, enemies).
struct PlayerWorld {
  static constexpr double kDt = 1.0 / 60;
  double dt = kDt;  ///< the frame time of `step`

  engine::Application app{headlessConfig()};
  engine::Scene& scene = app.scenes().createScene("player-test");
  engine::SceneObject* player = nullptr;
  engine::physics2d::RigidBody2D* rb = nullptr;
  PlayerInput* input = nullptr;
  project::PlayerController* controller = nullptr;
  project::PlayerVisuals* vis = nullptr;
  project::EntityVisuals* visuals = nullptr;
  project::HitStop* hitStop = nullptr;
  project::EffectManager* effects = nullptr;
  engine::render::LineRenderer* line = nullptr;
  std::size_t loadErrors = 0;

  explicit PlayerWorld(PlayerInput::InputType type, Json inputFields = Json::object(),
                       Json controllerFields = Json::object(), Json extra = Json::array(),
                       float drag = 3, Json visFields = Json::object()) {
    engine::Screen::reset();
    // The bare model has no sword or body for the clips; the tests check what they mean to.
    engine::Log::setEcho(false);
    auto& assets = app.subsystem<engine::AssetDatabase>();
    assets.load<common::variables::IntVariable>(PlayerInput::kInputTypeAsset)
        ->SetValue(static_cast<int>(type));
    inputFields["typePerm"] = PlayerInput::kInputTypeAsset;
    Json objects = Json::array({
        testsupport::mainCamera(8),
        {{"id", 2},
         {"name", "Game"},
         {"components",
          {{{"type", "HitStop"}},
           {{"type", "EffectManager"}},
           {{"type", "PostProcessVolume"}, {"profile", "assets/arena/profile"}}}}},
        {{"id", 10},
         {"name", "Player"},
         {"components",
          {{{"type", "RigidBody2D"}, {"linearDrag", drag}, {"freezeRotation", true}},
           {{"type", "CircleCollider2D"}, {"radius", 0.4}},
           merged({{"type", "PlayerController"}}, controllerFields),
           merged({{"type", "PlayerVisuals"}, {"line", {{"object", 12}}}}, visFields),
           {{"type", "EntityVisuals"}, {"visuals", {{"object", 11}}}},
           merged({{"type", "PlayerInput"}}, inputFields)}}},
        {{"id", 11},
         {"name", "Model"},
         {"parent", 10},
         {"components", {{{"type", "Animator"}, {"controller", "assets/anim/player_controller"}}}}},
        {{"id", 12},
         {"name", "Aim Line"},
         {"parent", 10},
         {"components", {{{"type", "LineRenderer"}, {"material", "assets/arena/aim_line"}}}}},
    });
    for (const Json& o : extra) objects.push_back(o);
    loadErrors = testsupport::readLevel(scene, objects);
    player = scene.findObject("Player");
    rb = player->getComponent<engine::physics2d::RigidBody2D>();
    input = player->getComponent<PlayerInput>();
    controller = player->getComponent<project::PlayerController>();
    vis = player->getComponent<project::PlayerVisuals>();
    visuals = player->getComponent<project::EntityVisuals>();
    line = scene.findObject("Player/Aim Line")->getComponent<engine::render::LineRenderer>();
    hitStop = scene.findObjectOfType<project::HitStop>();
    effects = scene.findObjectOfType<project::EffectManager>();
    app.step(kDt);  // onStart
  }
  ~PlayerWorld() {
    engine::Screen::reset();
    engine::Log::setEcho(true);
  }

  /// Plays `script` (frames counted from the next frame, world positions).
  void play(engine::InputScript script) { app.subsystem<engine::Input>().play(std::move(script)); }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) app.step(dt);
  }
  float timeScale() { return app.time().timeScale(); }
  engine::Vec2 velocity() const { return rb->velocity(); }
  engine::Vec2 position() const { return rb->position(); }
  bool charging() const { return visuals->animator()->getBool(visuals->chargeHash()); }
};

/// A wall segment on the playfield.
inline Json wall(int id, engine::Vec2 a, engine::Vec2 b) {
  return {{"id", id},
          {"name", "Wall " + std::to_string(id)},
          {"components", {{{"type", "EdgeCollider2D"}, {"points", {{a.x, a.y}, {b.x, b.y}}}}}}};
}

}  // namespace test
