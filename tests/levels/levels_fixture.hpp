// A content folder of its own for the level loading tests: a build list of small scene files,
// each with one root object named after its scene that carries the components under test, and
// the shared variables in assets/flow/. Frames are stepped with a fixed dt.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/asset_database.hpp"
#include "engine/assets/content.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "game/levels/level_loader.hpp"
#include "game/levels/scene_dependency_manager.hpp"
#include "game/variables/bool_variable.hpp"
#include "game/variables/float_variable.hpp"
#include "game/variables/int_variable.hpp"
#include "support/temp_dir.hpp"

namespace test {

using Json = nlohmann::json;
using Names = std::vector<std::string>;

class LevelsWorld {
 public:
  static constexpr double kDt = 1.0 / 60;

  LevelsWorld() {
    engine::Log::setEcho(false);
    project::LevelLoader::resetForTests();
    project::SceneDependencyManager::resetForTests();
    variable("level_index", "IntVariable", 1);
    variable("other_index", "IntVariable", 1);
    variable("gate", "BoolVariable", true);
    variable("loaded", "BoolVariable", false);
    for (const char* name : {"progress", "progress_a", "progress_b"})
      variable(name, "FloatVariable", 0);
  }
  ~LevelsWorld() {
    app_.reset();
    project::LevelLoader::resetForTests();
    project::SceneDependencyManager::resetForTests();
    engine::Log::setEcho(true);
  }

  void write(const std::string& rel, const std::string& text) { root_.write(rel, text); }
  /// content/scenes/NAME.scene.json: the root object NAME with `components`.
  void scene(const std::string& name, Json components = Json::array()) {
    const Json doc = {{"objects", {{{"id", 1}, {"name", name}, {"components", components}}}}};
    write("scenes/" + name + ".scene.json", doc.dump());
  }
  /// Makes the application over the folder with `buildList` as content/build.json.
  engine::Application& start(const Names& buildList) {
    write("build.json", Json{{"scenes", buildList}}.dump());
    engine::ApplicationConfig config;
    config.contentDir = root_.string();
    app_ = std::make_unique<engine::Application>(config);
    EXPECT_TRUE(engine::installContent(*app_));
    return *app_;
  }

  engine::Application& app() { return *app_; }
  template <class T>
  T& var(const std::string& name) {
    T* v = app_->subsystem<engine::AssetDatabase>().load<T>("assets/flow/" + name);
    if (!v) throw std::runtime_error("no variable " + name);
    return *v;
  }
  common::variables::IntVariable& levelIndex() {
    return var<common::variables::IntVariable>("level_index");
  }
  common::variables::BoolVariable& gate() { return var<common::variables::BoolVariable>("gate"); }

  void frames(int n) {
    for (int i = 0; i < n; ++i) app_->step(kDt);
  }
  /// Frames until `seconds` of real time have passed.
  void run(double seconds) { frames(static_cast<int>(seconds / kDt + 0.5)); }

  /// The loaded scenes' names, in load order.
  Names loaded() const {
    Names out;
    for (const auto& s : app_->scenes().scenes()) out.push_back(s->name());
    return out;
  }
  engine::Scene* sceneNamed(const std::string& name) const {
    return app_->scenes().getSceneByName(name);
  }
  /// The component `T` on the root object of the loaded scene `name`.
  template <class T>
  T* on(const std::string& name) const {
    engine::Scene* s = sceneNamed(name);
    engine::SceneObject* o = s ? s->findObject(name, true) : nullptr;
    return o ? o->getComponent<T>() : nullptr;
  }

  engine::LogCapture log;

 private:
  void variable(const std::string& name, const char* type, Json value) {
    write("assets/flow/" + name + ".json",
          Json{{"type", type}, {"_defaultValue", value}, {"_value", value}}.dump());
  }

  const testsupport::TempDir root_{"levels"};
  std::unique_ptr<engine::Application> app_;
};

}  // namespace test
