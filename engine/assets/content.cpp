/*
 * Supplies scenes from content files, sets the application's build list and can check a whole
 * content folder. ContentScenes makes itself the scene source; prepare parses a scene file at once
 * and returns an object that fills a scene later from the kept document. installContent runs the
 * added installers first and then reads build.json. checkContent builds on both: it installs,
 * loads the files it knows by folder and suffix, steps one frame and returns how many errors were
 * logged meanwhile.
 */
#include "engine/assets/content.hpp"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/assets/asset_database.hpp"
#include "engine/assets/json_file.hpp"
#include "engine/assets/read_context.hpp"
#include "engine/assets/scene_reader.hpp"
#include "engine/assets/template.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"

namespace fs = std::filesystem;

namespace engine {
namespace {
constexpr std::string_view kSceneFileSuffix = ".scene.json";

class ContentScene final : public PreparedScene {
 public:
  // The database is borrowed and must outlive this object.
  ContentScene(Json document, std::string shown, AssetDatabase* assets)
      : document_(std::move(document)), shown_(std::move(shown)), assets_(assets) {}

  void populate(Scene& scene) override {
    ReadContext ctx(shown_, assets_);
    try {
      readSceneObjects(scene, document_, ctx);
    } catch (const std::exception& e) {
      // A reader fault must not take the game down with it.
      ctx.error(std::string("could not be read: ") + e.what());
    }
  }

 private:
  Json document_;
  std::string shown_;
  AssetDatabase* assets_;
};

// A static inside a function, so that installers can be added during static initialization in any
// order.
std::vector<std::function<void(Application&)>>& installers() {
  static std::vector<std::function<void(Application&)>> list;
  return list;
}

// The name level1 gives scenes/level1.scene.json under the content folder.
std::string sceneFile(const AssetDatabase& assets, std::string_view name) {
  return (fs::path(assets.contentDir()) / "scenes" /
          (std::string(name) + std::string(kSceneFileSuffix)))
      .string();
}
}  // namespace

ContentScenes::ContentScenes(Application& app) : Subsystem(app) {
  app.scenes().setSource(this);
}

// Withdraws the source so that the scene manager is not left with a dangling pointer; it must
// therefore still exist at this point.
ContentScenes::~ContentScenes() {
  app().scenes().setSource(nullptr);
}

// Returns null when the file cannot be read as JSON, so a bad file is noticed before there is a
// scene to fill.
std::unique_ptr<PreparedScene> ContentScenes::prepare(std::string_view name) {
  AssetDatabase& assets = app().subsystem<AssetDatabase>();
  std::string file = sceneFile(assets, name);
  std::string shown = assets.displayName(file);
  Json document;
  if (!readJsonFile(file, shown, document)) return nullptr;
  return std::make_unique<ContentScene>(std::move(document), shown, &assets);
}

// Only stores the function. It runs in later installContent calls, once in each, so it may see
// several applications.
void addContentInstaller(std::function<void(Application&)> installer) {
  installers().push_back(std::move(installer));
}

// Returns false on any error, yet keeps what is usable: with three scenes listed and one file
// missing, the build list gets the other two. If build.json is unreadable or has no scenes array,
// the list is left alone.
bool installContent(Application& app) {
  AssetDatabase& assets = app.subsystem<AssetDatabase>();
  // The result is not needed; the call makes sure ContentScenes exists and has set itself as the
  // scene source.
  app.subsystem<ContentScenes>();
  // Layer names and the like must be known before any scene file names them.
  for (const auto& installer : installers()) installer(app);
  std::string file = (fs::path(assets.contentDir()) / "build.json").string();
  std::string shown = assets.displayName(file);
  Json build;
  if (!readJsonFile(file, shown, build)) return false;
  ReadContext ctx(shown, &assets);
  if (!build.is_object() || !build.contains("scenes") || !build["scenes"].is_array()) {
    ctx.expected("{\"scenes\": [\"name\", ...]}", build);
    return false;
  }
  // Held to the end of the function so that the errors below are placed under this entry.
  auto scope = ctx.at("scenes");
  std::vector<std::string> names;
  const Json& scenes = build["scenes"];
  for (std::size_t i = 0; i < scenes.size(); ++i) {
    auto item = ctx.at(i);
    if (!scenes[i].is_string()) {
      ctx.expected("a scene name", scenes[i]);
      continue;
    }
    std::string name = scenes[i].get<std::string>();
    std::error_code ec;  // a name too long for the file system must not throw
    if (!fs::is_regular_file(sceneFile(assets, name), ec))
      ctx.error("no scene file " + assets.displayName(sceneFile(assets, name)));
    else if (std::find(names.begin(), names.end(), name) != names.end())
      ctx.error("the scene \"" + name + "\" is listed twice");
    else
      names.push_back(std::move(name));
  }
  app.scenes().setBuildList(std::move(names));
  return ctx.errorCount() == 0;
}

// The result is the growth of the global error count, so errors logged before the call are not
// included.
std::size_t checkContent(Application& app) {
  const std::size_t before = Log::errorCount();
  AssetDatabase& assets = app.subsystem<AssetDatabase>();
  try {
    // The result can be ignored: its errors are in the log count, and the files are checked even
    // when build.json is bad.
    installContent(app);
  } catch (const std::exception& e) {
    Log::error(assets.displayName((fs::path(assets.contentDir()) / "build.json").string()) +
               ": could not be read: " + e.what());
  }
  std::vector<std::string> files;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(assets.contentDir(), ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
    if (it->is_regular_file(ec))
      files.push_back(
          fs::path(it->path()).lexically_relative(assets.contentDir()).generic_string());
  // Directory order varies between systems; sorting makes the errors come out in the same order.
  std::sort(files.begin(), files.end());

  // Templates are all instantiated into this one scene, while each scene file gets a scene of its
  // own.
  Scene& scratch = app.scenes().createScene("content check");
  for (const std::string& rel : files) {
    try {
      if (rel.starts_with("scenes/") && rel.ends_with(kSceneFileSuffix)) {
        // 7 is the length of "scenes/": scenes/town/inn.scene.json gives town/inn, from which
        // prepare builds the same file path again.
        std::string name = rel.substr(7, rel.size() - 7 - kSceneFileSuffix.size());
        if (auto prepared = app.subsystem<ContentScenes>().prepare(name)) {
          Scene& scene = app.scenes().createScene("check " + name);
          prepared->populate(scene);
        }
      } else if (rel.starts_with("prefabs/") && rel.ends_with(".prefab.json")) {
        // The suffix may stay on, since load strips it when making the key. A template already
        // loaded through a scene is reused.
        if (auto* tmpl = assets.load<Template>(rel)) instantiateInto(scratch, *tmpl);
      } else if (rel.starts_with("assets/") && rel.ends_with(".json")) {
        assets.load(rel);
      } else if (rel.starts_with("dialogue/") && rel.ends_with(".yarn")) {
        assets.load(rel);  // compiles the script; each error is logged (and counted) once
      }
    } catch (const std::exception& e) {
      Log::error(assets.displayName((fs::path(assets.contentDir()) / rel).string()) +
                 ": could not be read: " + e.what());
    }
  }
  // Let the loaded objects live one frame, so that errors of their first hooks show too.
  app.step(Time::kDefaultFixedDeltaTime);
  // Comes before the count is taken, so errors logged while the scenes are torn down are included.
  app.scenes().unloadAll();
  return Log::errorCount() - before;
}

}  // namespace engine
