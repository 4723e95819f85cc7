// How error lines name a content file: the content folder's own name and the path inside it, so
// that a line reads the same wherever the folder sits, except right under "/", which stays whole.

#include <gtest/gtest.h>

#include <string>

#include "engine/assets/asset_database.hpp"
#include "engine/core/application.hpp"

namespace {

TEST(DisplayName, NamesTheFileFromItsContentFolder) {
  engine::Application app;
  auto& assets = app.subsystem<engine::AssetDatabase>();
  struct Case {
    std::string contentDir, file, shown;
  };
  const Case cases[] = {
      {"content", "content/build.json", "content/build.json"},
      {"content/", "content/scenes/a.scene.json", "content/scenes/a.scene.json"},
      {"/home/mia/slash/content", "/home/mia/slash/content/build.json", "content/build.json"},
      {"../game/data/", "../game/data/prefabs/b.prefab.json", "data/prefabs/b.prefab.json"},
      {"/opt/slash/bin/../share/slash/content", "/opt/slash/share/slash/content/build.json",
       "content/build.json"},
      // A folder right under the root keeps its leading slash.
      {"/tmp", "/tmp/build.json", "/tmp/build.json"},
      {"/tmp/", "/tmp/scenes/x.scene.json", "/tmp/scenes/x.scene.json"},
      {"/", "/build.json", "/build.json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.contentDir);
    assets.setContentDir(c.contentDir);
    EXPECT_EQ(assets.displayName(c.file), c.shown);
  }
}

}  // namespace
