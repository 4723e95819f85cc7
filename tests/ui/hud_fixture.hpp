// Levels for the HUD's tests: a build list of code scenes, each with the feel components, the
// shipped player and the shipped HUD template (patched per test), stepped by fixed frames.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/asset_database.hpp"
#include "engine/assets/content.hpp"
#include "engine/assets/scene_reader.hpp"
#include "engine/assets/template.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/screen.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/input.hpp"
#include "engine/render/camera.hpp"
#include "game/feel/hit_stop.hpp"
#include "game/feel/screen_shake.hpp"
#include "game/ui/onboarding.hpp"
#include "game/ui/static_helper.hpp"
#include "game/ui/ui_manager.hpp"
#include "support/paths.hpp"

namespace test {

using Json = nlohmann::json;

inline engine::ApplicationConfig hudConfig() {
  engine::ApplicationConfig c;
  c.contentDir = testsupport::contentDir();
  return c;
}

struct HudOptions {
  int scenes = 3;      ///< the build list: "level0", "level1", ...
  bool player = true;  ///< the shipped player template
  bool feel = true;    ///< HitStop and ScreenShake on a "Game" object
  /// Edits the HUD template's document before it is instantiated.
  std::function<void(Json&)> patchHud;
  /// Adds more to each level scene, after the player and the HUD.
  std::function<void(engine::Scene&)> addToLevel;

  static HudOptions withScenes(int n) {
    HudOptions o;
    o.scenes = n;
    return o;
  }
  static HudOptions patched(std::function<void(Json&)> patch) {
    HudOptions o;
    o.patchHud = std::move(patch);
    return o;
  }
};

class HudWorld {
 public:
  static constexpr double kDt = 1.0 / 60;

  explicit HudWorld(HudOptions options = {}) : options_(std::move(options)) {
    engine::Log::setEcho(false);
    engine::Screen::setSize(540, 960);
    project::ui::StaticHelper::resetForTests();
    EXPECT_TRUE(engine::installContent(app));
    auto& db = app.subsystem<engine::AssetDatabase>();
    const auto* shipped = db.load<engine::Template>("prefabs/hud");
    EXPECT_NE(shipped, nullptr);
    if (shipped) hud_.document() = shipped->document();
    hud_.file = "test hud";
    if (options_.patchHud) options_.patchHud(hud_.document());
    player_ = db.load<engine::Template>("prefabs/player");

    std::vector<std::string> names;
    for (int i = 0; i < options_.scenes; ++i) names.push_back("level" + std::to_string(i));
    app.scenes().setBuildList(names);
    for (const std::string& name : names)
      app.scenes().registerScene(name, [this](engine::Scene& scene) { build(scene); });
  }
  ~HudWorld() {
    project::ui::StaticHelper::resetForTests();
    engine::Screen::reset();
    engine::Log::setEcho(true);
  }

  /// Loads build index `index` and runs one frame (the HUD's first frame).
  void load(int index) {
    ASSERT_TRUE(app.scenes().loadScene(index));
    frames(1);
  }
  void frames(int n, double dt = kDt) {
    for (int i = 0; i < n; ++i) app.step(dt);
  }
  /// Frames of `dt` until `seconds` have passed.
  void run(double seconds, double dt = kDt) { frames(static_cast<int>(seconds / dt + 0.5), dt); }

  int buildIndex() { return app.scenes().activeScene()->buildIndex(); }
  project::ui::UIManager& ui() { return *app.scenes().findObjectOfType<project::ui::UIManager>(); }
  project::ui::Onboarding& guide() {
    return *app.scenes().findObjectOfType<project::ui::Onboarding>(true);
  }
  engine::SceneObject* object(std::string_view name) {
    return app.scenes().activeScene()->findObject(name, true);
  }
  template <class T>
  T& on(std::string_view name) {
    return *object(name)->getComponent<T>();
  }
  /// The combo popups in the scene (a destroyed one goes at the end of its frame).
  int popups() {
    int n = 0;
    for (engine::Transform* t : app.scenes().activeScene()->rootTransforms())
      if (t->sceneObject().name() == "Combo Popup") ++n;
    return n;
  }
  /// The primary pointer goes through `script` from the next frame on.
  void play(const engine::InputScript& script) { app.subsystem<engine::Input>().play(script); }

  engine::LogCapture log;
  engine::Application app{hudConfig()};

 private:
  void build(engine::Scene& scene) {
    engine::SceneObject& camera = scene.createObject("Main Camera");
    camera.setTag("MainCamera");
    camera.transform().setLocalPosition({0, 0, -20});
    camera.addComponent<engine::Camera>().orthographic = true;
    if (options_.feel) {
      engine::SceneObject& game = scene.createObject("Game");
      game.addComponent<project::HitStop>();
      game.addComponent<project::ScreenShake>();
    }
    if (options_.player && player_) engine::instantiateInto(scene, *player_);
    engine::instantiateInto(scene, hud_);
    if (options_.addToLevel) options_.addToLevel(scene);
  }

  HudOptions options_;
  engine::Template hud_;
  engine::Template* player_ = nullptr;
};

/// The HUD document's object with `id`.
inline Json& hudObject(Json& doc, int id) {
  for (Json& o : doc["objects"])
    if (o["id"] == id) return o;
  throw std::runtime_error("no object " + std::to_string(id));
}

/// The UIManager's fields in the HUD document.
inline Json& uiFields(Json& doc) {
  for (Json& c : hudObject(doc, 1)["components"])
    if (c["type"] == "UIManager") return c;
  throw std::runtime_error("no UIManager");
}

}  // namespace test
