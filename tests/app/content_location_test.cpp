// Where slash finds its content without --content-dir: beside the executable (a build tree), then
// in ../share/slash/content (an installed game); and the scene names --help and --scene list.

#include "app/content_location.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.hpp"

namespace fs = std::filesystem;

namespace {

class ContentLocation : public testing::Test {
 protected:
  ContentLocation() { fs::create_directories(root_ / "bin"); }
  void write(const fs::path& rel, const std::string& text = "{}") { folder_.write(rel, text); }
  fs::path bin() const { return root_ / "bin"; }

  const testsupport::TempDir folder_{"location"};
  const fs::path root_ = folder_.path();
};

TEST_F(ContentLocation, BesideTheExecutableFirstThenTheInstallPrefix) {
  EXPECT_EQ(app::findContentDir(bin()), std::nullopt);
  // A folder without build.json is not content.
  fs::create_directories(bin() / "content" / "scenes");
  EXPECT_EQ(app::findContentDir(bin()), std::nullopt);

  write("share/slash/content/build.json");
  EXPECT_EQ(app::findContentDir(bin()), root_ / "share/slash/content");
  write("bin/content/build.json");
  EXPECT_EQ(app::findContentDir(bin()), bin() / "content");
}

TEST_F(ContentLocation, AFailedSearchSaysWhereItLooked) {
  const std::string line = app::contentNotFound(bin());
  EXPECT_EQ(line, "no content found: looked for build.json in " + (bin() / "content").string() +
                      " and " + (root_ / "share/slash/content").string() +
                      "; name the content folder with --content-dir DIR");
}

TEST_F(ContentLocation, SceneNamesAreTheBuildListThenTheOtherSceneFiles) {
  write("c/build.json", R"({"scenes": ["level_02", "level_01", 7, "level_02"]})");
  for (const char* name : {"level_01", "level_02", "zoo", "arena"})
    write(std::string("c/scenes/") + name + ".scene.json");
  write("c/scenes/notes.txt", "");
  write("c/scenes/.scene.json");
  EXPECT_EQ(app::sceneNames(root_ / "c"),
            (std::vector<std::string>{"level_02", "level_01", "arena", "zoo"}));

  // A build.json that does not read still leaves the scene files to list.
  write("c/build.json", "{not json");
  EXPECT_EQ(app::sceneNames(root_ / "c"),
            (std::vector<std::string>{"arena", "level_01", "level_02", "zoo"}));
  EXPECT_TRUE(app::sceneNames(root_ / "missing").empty());
}

}  // namespace
