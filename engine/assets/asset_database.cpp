/*
 * Loads asset files on demand and keeps them under a normalized path, so asking again returns the
 * same object. A load finds the file, makes an object according to its suffix, enters it in the
 * maps, and for JSON assets then reads the fields. byPath_, order_ and files_ are filled together
 * and describe the same assets, while failed_ holds paths that are not tried again until it is
 * cleared. Lookup by bare name goes through an index made from a folder scan and ends in the same
 * load.
 */
#include "engine/assets/asset_database.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/assets/field_codec.hpp"
#include "engine/assets/json_file.hpp"
#include "engine/assets/read_context.hpp"
#include "engine/assets/template.hpp"
#include "engine/assets/type_registry.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"

namespace fs = std::filesystem;

namespace engine {
namespace {
constexpr std::string_view kTemplateSuffix = ".prefab.json";
constexpr std::string_view kSceneSuffix = ".scene.json";
constexpr std::string_view kJsonSuffix = ".json";

bool endsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

/// "assets/variables/level_index.json" -> "assets/variables/level_index".
std::string pathKey(std::string_view path) {
  if (path.starts_with("content/")) path.remove_prefix(8);
  // The longer suffixes come first because they also end in .json: prefabs/enemy.prefab.json must
  // become prefabs/enemy, not prefabs/enemy.prefab. Other extensions stay, so sprites/hero.png
  // keeps its ending.
  for (std::string_view suffix : {kTemplateSuffix, kSceneSuffix, kJsonSuffix})
    if (endsWith(path, suffix)) return std::string(path.substr(0, path.size() - suffix.size()));
  return std::string(path);
}

/// An asset's name: its file's stem ("level_index" for level_index.json, "enemy" for
/// enemy.prefab.json, "hero" for hero.png; "level.1" for level.1.json).
std::string nameOfFile(const std::string& file) {
  std::string name = fs::path(file).filename().string();
  for (std::string_view suffix : {kTemplateSuffix, kSceneSuffix, kJsonSuffix})
    if (endsWith(name, suffix)) return name.substr(0, name.size() - suffix.size());
  // Drops only the last extension, whatever it is.
  return fs::path(name).stem().string();
}
}  // namespace

namespace {
// A static inside a function is made on first call, so loaders can be registered from static
// initializers in other source files, whatever their order.
std::vector<std::pair<std::string, AssetDatabase::Loader>>& builtinLoaders() {
  static std::vector<std::pair<std::string, AssetDatabase::Loader>> loaders;
  return loaders;
}
}  // namespace

// The built-in loaders are copied here, so one registered later does not reach this database.
AssetDatabase::AssetDatabase(Application& app)
    : Subsystem(app), contentDir_(app.config().contentDir), loaders_(builtinLoaders()) {}

void AssetDatabase::registerBuiltinLoader(std::string extension, Loader loader) {
  builtinLoaders().emplace_back(std::move(extension), std::move(loader));
}

AssetDatabase::~AssetDatabase() = default;

// The name index and the failures describe the old folder and are dropped. Assets already loaded
// stay.
void AssetDatabase::setContentDir(std::string dir) {
  contentDir_ = std::move(dir);
  nameIndex_.clear();
  failed_.clear();
}

// Shows a file relative to the parent of the content folder: with /game/content as the folder,
// /game/content/build.json reads content/build.json.
std::string AssetDatabase::displayName(const std::string& file) const {
  fs::path root = fs::path(contentDir_).lexically_normal();
  // A trailing slash leaves an empty last part, which would make parent_path return the folder
  // itself instead of its parent.
  if (root.has_filename() == false) root = root.parent_path();
  // A content folder right under "/" keeps its slash: "/tmp/build.json", not "tmp/build.json".
  if (root.parent_path() == root.root_path() && root.has_root_directory())
    return fs::path(file).lexically_normal().generic_string();
  fs::path rel = fs::path(file).lexically_normal().lexically_relative(root.parent_path());
  // The relative path is empty when the two have no common base, such as one absolute and one
  // relative path.
  return rel.empty() ? file : rel.generic_string();
}

// Builds the possible file names in order of preference and takes the first that exists. A key
// under prefabs/ tries .prefab.json before .json; other keys try them the other way round, then
// the loaders' extensions.
std::string AssetDatabase::resolveFile(std::string_view path) const {
  std::string key = pathKey(path);
  fs::path base = fs::path(contentDir_) / key;
  std::error_code ec;
  std::vector<std::string> candidates;
  if (key.starts_with("prefabs/"))
    candidates.push_back(base.string() + std::string(kTemplateSuffix));
  candidates.push_back(base.string() + std::string(kJsonSuffix));
  candidates.push_back(base.string() + std::string(kTemplateSuffix));
  for (const auto& [ext, loader] : loaders_) {
    // The key may already carry the extension, as sprites/hero.png does, so it is tried unchanged
    // before the extension is added.
    if (endsWith(key, "." + ext)) candidates.push_back(base.string());
    candidates.push_back(base.string() + "." + ext);
  }
  // The error code overload keeps a file system error from throwing; such a candidate counts as
  // absent.
  for (const auto& c : candidates)
    if (fs::is_regular_file(c, ec)) return c;
  return {};
}

void AssetDatabase::registerLoader(std::string extension, Loader loader) {
  loaders_.emplace_back(std::move(extension), std::move(loader));
}

Asset* AssetDatabase::load(std::string_view path) {
  std::string key = pathKey(path);
  if (auto it = byPath_.find(key); it != byPath_.end()) return it->second.get();
  // A failed path returns null without touching the disk or logging again.
  if (failed_.contains(key)) return nullptr;
  std::string file = resolveFile(key);
  if (file.empty()) {
    Log::error("asset \"" + key + "\" not found under " + contentDir_);
    failed_.insert(key);
    return nullptr;
  }
  std::unique_ptr<Asset> asset = readFile(key, file);
  if (!asset) {
    failed_.insert(key);
    return nullptr;
  }
  Asset* raw = asset.get();
  // Templates keep their raw document, so they are registered without reading fields and without
  // onLoad.
  if (auto* tmpl = dynamic_cast<Template*>(raw)) {
    byPath_[key] = std::move(asset);
    order_.push_back(key);
    files_[key] = file;
    return tmpl;
  }
  // Registered before its fields are read, so that assets referring to each other resolve.
  byPath_[key] = std::move(asset);
  order_.push_back(key);
  files_[key] = file;
  // Reading fields may load further assets and grow byPath_. The raw pointer survives that, since
  // the map owns the object through a unique_ptr. An asset loaded meanwhile that refers back to
  // this one sees it only partly filled. Field errors do not undo the load.
  if (endsWith(file, kJsonSuffix)) readFields(*raw, file);
  raw->onLoad();
  return raw;
}

// Makes the object and gives it its name and path, but leaves the fields of JSON assets to
// readFields, which needs the asset registered first.
std::unique_ptr<Asset> AssetDatabase::readFile(const std::string& key, const std::string& file) {
  const std::string shown = displayName(file);
  std::unique_ptr<Asset> asset;
  // Must come before the .json test, which a template file would also pass.
  if (endsWith(file, kTemplateSuffix)) {
    Json doc;
    if (!readJsonFile(file, shown, doc)) return nullptr;
    auto tmpl = std::make_unique<Template>();
    tmpl->document() = std::move(doc);
    tmpl->file = shown;
    asset = std::move(tmpl);
  } else if (endsWith(file, kJsonSuffix)) {
    Json doc;
    if (!readJsonFile(file, shown, doc)) return nullptr;
    ReadContext ctx(shown, this);
    if (!doc.is_object() || !doc.contains("type") || !doc["type"].is_string()) {
      auto scope = ctx.at("type");
      ctx.error("expected the asset's type name");
      return nullptr;
    }
    const std::string typeName = doc["type"].get<std::string>();
    const TypeDescriptor* type = TypeRegistry::instance().find(typeName);
    // A type that exists but cannot be made as an asset gets the same error as an unknown one.
    if (!type || !type->makeAsset) {
      auto scope = ctx.at("type");
      ctx.error("unknown asset type \"" + typeName + "\"");
      return nullptr;
    }
    asset = type->makeAsset();
  } else {
    for (const auto& [ext, loader] : loaders_)
      if (endsWith(file, "." + ext)) {
        ReadContext ctx(shown, this);
        asset = loader(file, ctx);
        // The first loader with a matching extension decides; if it returns null, no other is
        // tried.
        break;
      }
    if (!asset) return nullptr;
  }
  asset->setName(nameOfFile(file));
  asset->setPath(key);
  return asset;
}

// Opens the file again instead of taking the document from readFile, so that reloadAll picks up
// what is on disk now.
bool AssetDatabase::readFields(Asset& asset, const std::string& file) {
  const std::string shown = displayName(file);
  Json doc;
  if (!readJsonFile(file, shown, doc)) return false;
  const TypeDescriptor* type = TypeRegistry::instance().of(asset);
  if (!type) return false;
  ReadContext ctx(shown, this);
  detail::readRecord(type->cast(&asset), *type, doc, ctx, {"type"});
  // Runs after the whole record is read, and before the count is checked, so that errors from
  // fixups make the result false too.
  ctx.runFixups();
  return ctx.errorCount() == 0;
}

Asset* AssetDatabase::loadByName(std::string_view name) {
  // Built on first use and kept until the content folder changes, so files added later are not
  // found by name.
  if (nameIndex_.empty()) {
    std::vector<std::string> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(contentDir_, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      if (!it->is_regular_file(ec)) continue;
      std::string rel = fs::path(it->path()).lexically_relative(contentDir_).generic_string();
      // Scenes are not assets, and files directly in the content folder, such as build.json, are
      // no resources either.
      if (endsWith(rel, kSceneSuffix) || rel.find('/') == std::string::npos) continue;
      files.push_back(std::move(rel));
    }
    // Sorted, so that a name given to two files finds the same one on every machine.
    std::sort(files.begin(), files.end());
    // prefabs/enemy.prefab.json is entered under enemy with the path prefabs/enemy, which load
    // accepts.
    for (const std::string& rel : files) nameIndex_[nameOfFile(rel)].push_back(pathKey(rel));
  }
  auto it = nameIndex_.find(std::string(name));
  if (it == nameIndex_.end()) {
    Log::error("no resource named \"" + std::string(name) + "\" under " + contentDir_);
    return nullptr;
  }
  const std::vector<std::string>& paths = it->second;
  if (paths.size() > 1) {
    std::string all;
    for (const std::string& p : paths) all += (all.empty() ? "" : ", ") + p;
    Log::error("the name \"" + std::string(name) + "\" is given to " + all + "; taking " +
               paths.front());
  }
  return load(paths.front());
}

// Walks order_ because byPath_ is unordered.
std::vector<Asset*> AssetDatabase::loaded() const {
  std::vector<Asset*> out;
  for (const auto& key : order_)
    if (auto it = byPath_.find(key); it != byPath_.end()) out.push_back(it->second.get());
  return out;
}

// Reads fields into the existing objects, so pointers to assets stay valid. Templates are skipped
// and keep the document they were loaded with.
void AssetDatabase::reloadAll() {
  failed_.clear();  // a new run tries them again
  // Over a copy: a reloaded field may name an asset not loaded before, which loads (and gets its
  // onLoad) on the spot and joins the list.
  const std::vector<std::string> keys = order_;
  for (const auto& key : keys) {
    auto it = byPath_.find(key);
    if (it == byPath_.end() || dynamic_cast<Template*>(it->second.get())) continue;
    Asset* asset = it->second.get();  // `it` does not survive loads made by readFields
    const std::string file = files_[key];
    if (endsWith(file, kJsonSuffix)) readFields(*asset, file);
    asset->onLoad();
  }
}

// Destroys the assets, so raw pointers obtained from load must not be used afterwards. The name
// index stays, as it describes files and not loaded objects.
void AssetDatabase::unloadAll() {
  byPath_.clear();
  failed_.clear();
  order_.clear();
  files_.clear();
}

}  // namespace engine

// Constructor and destructor are defined where nlohmann::json is a complete type, which the
// unique_ptr needs to create and delete the document.
engine::Template::Template() : document_(std::make_unique<nlohmann::json>()) {}
engine::Template::~Template() = default;
