// The test-support library itself: temporary folders that are fresh and leave nothing behind,
// and where the shipped content is found.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>

#include "support/paths.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps line endings as they are on disk. A file that cannot be opened reads as an
// empty string.
std::string contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(TempDir, IsFreshAndUniqueAndGoesWithEverythingInIt) {
  // Declared outside the block so that the path is still known once the folder's destructor has
  // run.
  fs::path gone;
  {
    const testsupport::TempDir a("support");
    const testsupport::TempDir b("support");
    EXPECT_NE(a.path(), b.path());
    ASSERT_TRUE(fs::is_directory(a.path()));
    EXPECT_TRUE(fs::is_empty(a.path()));
    // Compares the folders themselves and not their spelling, so a symbolic link or a trailing
    // slash in the temp path makes no difference.
    EXPECT_TRUE(fs::equivalent(a.path().parent_path(), fs::temp_directory_path())) << a.path();
    EXPECT_TRUE(a.path().filename().string().starts_with("slash-support-")) << a.path();

    // Byte for byte, into folders made on the way; a second write replaces the first.
    const std::string bytes("{\"a\":\0\r\n}", 9);
    const fs::path file = a.write("scenes/deep/x.scene.json", bytes);
    EXPECT_EQ(file, a / "scenes/deep/x.scene.json");
    // The string has nine bytes with a zero among them, so the comparison also covers what follows
    // the zero.
    EXPECT_EQ(contents(file), bytes);
    // Shorter than the first text, so leftovers of the old file would show.
    a.write("scenes/deep/x.scene.json", "{}");
    EXPECT_EQ(contents(file), "{}");
    // Nested folders, one of them empty, so the cleanup has to be recursive.
    fs::create_directories(a / "saves/empty");
    gone = a.path();
  }
  EXPECT_FALSE(fs::exists(gone));
}

TEST(TempDir, AFileThatCannotBeWrittenIsAnErrorNamingIt) {
  const testsupport::TempDir dir("support");
  // A regular file cannot hold children, so the write below fails whatever the user's permissions
  // are.
  dir.write("taken", "a file where a folder is wanted");
  try {
    dir.write("taken/x.json", "{}");
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find((dir / "taken/x.json").string()), std::string::npos)
        << e.what();
  }
}

TEST(TempContent, IsAFolderNamedContentWithTheSavesBesideIt) {
  fs::path root;
  {
    const testsupport::TempContent content("support");
    root = content.root().path();
    EXPECT_EQ(content.path(), root / "content");
    EXPECT_EQ(content.dir(), (root / "content").string());
    EXPECT_TRUE(fs::is_directory(content.path()));
    EXPECT_EQ(content.dataDir(), (root / "data").string());
    EXPECT_FALSE(fs::exists(content.dataDir())) << "the game makes it when it saves";
    content.write("build.json", R"({"scenes": []})");
    EXPECT_EQ(contents(root / "content/build.json"), R"({"scenes": []})");
  }
  EXPECT_FALSE(fs::exists(root));
}

TEST(ContentDir, TheSettingWinsAndTheSourceTreesContentOtherwise) {
  // Copied into a string, because the pointer from getenv may not survive the setenv calls below.
  // The optional tells a variable that was not set from one set to nothing.
  std::optional<std::string> saved;
  if (const char* dir = std::getenv("SLASH_CONTENT_DIR")) saved = dir;
  struct Case {
    const char* setting;  // null: not set
    std::string expected;
  };
  const std::string shipped = (testsupport::sourceDir() / "content").string();
  // An empty setting must count as none, hence the same result as for null.
  const Case cases[] = {
      {"/elsewhere/content", "/elsewhere/content"}, {"", shipped}, {nullptr, shipped}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting ? c.setting : "(not set)");
    if (c.setting)
      setenv("SLASH_CONTENT_DIR", c.setting, 1);
    else
      unsetenv("SLASH_CONTENT_DIR");
    // EXPECT and not ASSERT: a mismatch must not leave the test before the setting is put back.
    EXPECT_EQ(testsupport::contentDir(), c.expected);
  }
  // The environment belongs to the whole process, so later tests would otherwise see the last
  // case's setting.
  if (saved)
    setenv("SLASH_CONTENT_DIR", saved->c_str(), 1);
  else
    unsetenv("SLASH_CONTENT_DIR");
  // The fallback is the shipped content, not merely a path that looks like it.
  EXPECT_TRUE(fs::is_regular_file(fs::path(shipped) / "build.json")) << shipped;
}

}  // namespace
