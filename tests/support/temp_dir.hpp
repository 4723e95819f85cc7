/// Folders of their own for tests and benchmarks: unique, so that programs running side by side
/// never share one, and removed with everything in them when they go.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace testsupport {

/// A fresh folder under the system's temporary folder, named "slash-NAME-XXXXXX", removed with
/// its contents at the end of its scope. Throws std::runtime_error when it cannot be made.
class TempDir {
 public:
  explicit TempDir(std::string_view name = "test");
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string string() const { return path_.string(); }
  std::filesystem::path operator/(const std::filesystem::path& rel) const { return path_ / rel; }

  /// Writes `text` byte for byte to `rel` under the folder, making the folders on the way, and
  /// returns the file's path. Throws std::runtime_error when the file cannot be written.
  std::filesystem::path write(const std::filesystem::path& rel, std::string_view text) const;

 private:
  std::filesystem::path path_;
};

/// A content folder of its own: a folder named "content" inside a TempDir, so that error lines
/// name its files as they name the shipped ones ("content/scenes/a.scene.json"). The saves of a
/// game over it can go beside it, in dataDir().
class TempContent {
 public:
  explicit TempContent(std::string_view name = "content");

  /// The content folder, for ApplicationConfig::contentDir.
  std::string dir() const { return content_.string(); }
  const std::filesystem::path& path() const { return content_; }
  std::filesystem::path operator/(const std::filesystem::path& rel) const { return content_ / rel; }
  /// A data folder beside the content ("data", not made: the game makes it when it saves).
  std::string dataDir() const { return (root_ / "data").string(); }
  /// The folder that holds both.
  const TempDir& root() const { return root_; }

  /// Writes `text` to `rel` under the content folder (as TempDir::write does).
  std::filesystem::path write(const std::filesystem::path& rel, std::string_view text) const {
    return root_.write("content" / rel, text);
  }

 private:
  TempDir root_;
  std::filesystem::path content_;
};

}  // namespace testsupport
