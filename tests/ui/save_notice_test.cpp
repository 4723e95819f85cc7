// The notice that this run's progress will not be kept: shown while the preference stores are
// read-only, hidden otherwise.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/assets/asset_database.hpp"
#include "engine/assets/content.hpp"
#include "engine/assets/scene_reader.hpp"
#include "engine/assets/template.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/prefs/preferences.hpp"
#include "engine/prefs/prefs_key.hpp"
#include "engine/widgets/text_label.hpp"
#include "support/paths.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;

// The earlier run and the screen under test both get their application from here, so giving them
// the same folder makes the second open the saves the first one left.
engine::ApplicationConfig configFor(const std::string& dataDir) {
  engine::ApplicationConfig c;
  c.contentDir = testsupport::contentDir();
  c.dataDir = dataDir;
  return c;
}

// A screen holding only the shipped notice, over the saves in `dataDir`.
struct NoticeScreen {
  // The content is installed before the template is loaded, and the scene is registered before
  // index 0 is loaded. The single step gives the notice its first frame before a test looks at it.
  explicit NoticeScreen(const std::string& dataDir) : app(configFor(dataDir)) {
    EXPECT_TRUE(engine::installContent(app));
    auto* notice =
        app.subsystem<engine::AssetDatabase>().load<engine::Template>("prefabs/save_notice");
    EXPECT_NE(notice, nullptr);
    // This holds for damaged folders too: the errors the test requires at its end must come after
    // this point.
    EXPECT_TRUE(log.errors().empty());
    app.scenes().setBuildList({"home"});
    app.scenes().registerScene("home", [notice](engine::Scene& scene) {
      // A failed EXPECT does not leave the constructor, so the template can still be null here.
      // The scene then stays empty and the test stops at its check for "Notice".
      if (notice) engine::instantiateInto(scene, *notice);
    });
    EXPECT_TRUE(app.scenes().loadScene(0));
    app.step(1.0 / 60);
  }
  engine::SceneObject* object(std::string_view name) {
    // With true the search also finds inactive objects, which the case with a hidden notice relies
    // on.
    return app.scenes().activeScene()->findObject(name, true);
  }

  // Declared before app, so it is already there while the application is built and outlives it.
  engine::LogCapture log;
  engine::Application app;
};

class SaveNoticeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::setEcho(false);
    unsetenv(engine::PrefsKey::kEnvironmentSetting);
  }
  void TearDown() override { engine::Log::setEcho(true); }
  const testsupport::TempDir folder_{"notice"};
  // Initialized from folder_, so it has to stay declared after it.
  const std::string dir = folder_.string();
};

TEST_F(SaveNoticeTest, ShowsWhileTheSavesAreReadOnly) {
  struct Case {
    const char* name;
    const char* folder;  // under the test's folder
    void (*damage)(const std::string& folder);
    bool shown;
  };
  const Case cases[] = {
      {"saves as usual", "ok", [](const std::string&) {}, false},
      {"a key file that cannot be read", "no_key",
       [](const std::string& folder) {
         fs::remove(folder + "/prefs.key");
         // A directory under the key's name exists but cannot be read as a file. The old file has
         // to go first, since its name would be taken.
         fs::create_directory(folder + "/prefs.key");
       },
       true},
      {"a save folder that cannot be made", "file",
       [](const std::string& folder) {
         fs::remove_all(folder);
         // A plain file now holds the folder's name, so no directory can be made there.
         std::ofstream(folder) << "x";
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = dir + "/" + c.folder;
    {
      // An earlier run sealed something with the key.
      engine::Application earlier(configFor(folder));
      // The block ends this application before the damage is done.
      earlier.subsystem<engine::Preferences>().obscuredStore().setInt("coins", 12);
    }
    c.damage(folder);

    NoticeScreen screen(folder);
    EXPECT_EQ(screen.app.subsystem<engine::Preferences>().isReadOnly(), c.shown);
    engine::SceneObject* notice = screen.object("Notice");
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->activeInHierarchy(), c.shown);
    engine::SceneObject* label = screen.object("Label");
    ASSERT_NE(label, nullptr);
    EXPECT_NE(label->getComponent<engine::widgets::TextLabel>()->text().find("not be kept"),
              std::string::npos);
    // The only errors are the stores' own line about why.
    for (const std::string& e : screen.log.errors())
      EXPECT_NE(e.find("prefs."), std::string::npos) << e;
    // The loop passes on an empty list, so this makes a damaged case log at least one error and
    // the usual case none.
    EXPECT_EQ(screen.log.errors().empty(), !c.shown);
  }
}

}  // namespace
