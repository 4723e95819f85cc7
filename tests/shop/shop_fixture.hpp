// A game run over a small content folder of skins and a data folder that outlive it, so that a
// test can restart the game and see what was kept.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <string>

#include "engine/assets/asset_database.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/prefs/preferences.hpp"
#include "engine/prefs/prefs_key.hpp"
#include "support/temp_dir.hpp"

namespace project::test {

class ShopRun : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::setEcho(false);
    unsetenv(engine::PrefsKey::kEnvironmentSetting);
    config.contentDir = content_.dir();
    config.dataDir = content_.dataDir();
    // Authored one unit above its parent: a coin starts there, not at the source itself.
    write("prefabs/coin.prefab.json",
          R"({"objects": [{"id": 1, "name": "Coin", "transform": {"position": [0, 1, 0]}}]})");
    // "plain" is unlocked from the start; "ember" and "jade" are for sale.
    write("assets/shop/coins.json", R"({"type": "ObscuredPrefsIntVariable"})");
    write("assets/shop/selected.json",
          R"({"type": "SkinVariable", "_skins": ["assets/skins/plain", "assets/skins/ember",
              "assets/skins/jade"]})");
    write("assets/shop/previewed.json", R"({"type": "Variable<Skin>"})");
    skin("plain", true, 0);
    skin("ember", false, 100);
    skin("jade", false, 250);
    app = std::make_unique<engine::Application>(config);
  }
  void TearDown() override {
    app.reset();
    engine::Log::setEcho(true);
  }

  // Ends the run and starts another over the same content and data folders.
  void restart() {
    app.reset();
    app = std::make_unique<engine::Application>(config);
  }

  template <class T>
  T& asset(const std::string& path) {
    T* a = app->subsystem<engine::AssetDatabase>().load<T>(path);
    if (!a) throw std::runtime_error("no asset " + path);
    return *a;
  }
  engine::ObscuredPreferenceStore& obscured() {
    return app->subsystem<engine::Preferences>().obscuredStore();
  }

  const testsupport::TempContent content_{"shop"};
  engine::ApplicationConfig config;
  std::unique_ptr<engine::Application> app;

 private:
  void write(const std::string& path, const std::string& text) { content_.write(path, text); }
  void skin(const std::string& name, bool unlocked, int cost) {
    write(
        "assets/skins/" + name + ".json",
        R"({"type": "Skin", "_unlockedByDefault": )" + std::string(unlocked ? "true" : "false") +
            R"(, "_purchaseCurrency": "assets/shop/coins", "_cost": {"_value": )" +
            std::to_string(cost) +
            R"(}, "_selectedSkin": "assets/shop/selected", "_selectedSkinPreview": "assets/shop/previewed"})");
  }
};

}  // namespace project::test
