/// The asset database: every asset of content/ by path, each loaded once and owned here.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/assets/asset.hpp"
#include "engine/core/subsystem.hpp"

namespace engine {

class ReadContext;

/// Paths are relative to the content folder and drop the extension: "assets/variables/level_index"
/// is content/assets/variables/level_index.json, "prefabs/player" is
/// content/prefabs/player.prefab.json. An asset's name is its file's stem ("level_index").
class AssetDatabase final : public Subsystem {
 public:
  static constexpr SubsystemOrder kOrder = SubsystemOrder::Assets;
  explicit AssetDatabase(Application& app);
  ~AssetDatabase() override;

  const std::string& contentDir() const { return contentDir_; }
  void setContentDir(std::string dir);

  /// The asset at `path`, loading it on first use; null (after an error line, the first time)
  /// when it cannot be.
  Asset* load(std::string_view path);
  template <class T>
  T* load(std::string_view path) {
    return dynamic_cast<T*>(load(path));
  }
  /// An asset by its name alone, searched through content/ ("Resources" lookups).
  Asset* loadByName(std::string_view name);
  /// Every loaded asset, in load order.
  std::vector<Asset*> loaded() const;

  /// Makes files ending in `extension` ("png") loadable, read by `load` (null on failure, after
  /// an error line through the context).
  using Loader = std::function<std::unique_ptr<Asset>(const std::string& file, ReadContext& ctx)>;
  void registerLoader(std::string extension, Loader loader);
  /// Like `registerLoader`, for every database made from now on: modules call it at start-up for
  /// the file kinds they own (sprites), so that content refers to them in any application.
  static void registerBuiltinLoader(std::string extension, Loader loader);

  /// Reads the fields of every loaded asset again from its file and calls `onLoad` (a new run).
  void reloadAll();
  /// Drops every asset (refs to them read null).
  void unloadAll();

  /// The content file behind `path`, or empty when none exists.
  std::string resolveFile(std::string_view path) const;
  /// "content/..." for error lines.
  std::string displayName(const std::string& file) const;

 private:
  std::unique_ptr<Asset> readFile(const std::string& path, const std::string& file);
  bool readFields(Asset& asset, const std::string& file);

  std::string contentDir_;
  std::unordered_map<std::string, std::unique_ptr<Asset>> byPath_;
  std::vector<std::string> order_;
  std::unordered_map<std::string, std::string> files_;  // path -> file, for reloads
  std::unordered_set<std::string> failed_;  // paths that could not be loaded (said once)
  std::vector<std::pair<std::string, Loader>> loaders_;
  // name -> paths (sorted), built on first use
  std::unordered_map<std::string, std::vector<std::string>> nameIndex_;
};

}  // namespace engine
