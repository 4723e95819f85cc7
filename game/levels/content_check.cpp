/*
 * Walks the game's content from one template, logs the faults it finds and returns their number.
 * run reads the template, finds its GameFlow component and takes two asset paths from it.
 * checkLevels follows the first through chapters, chat scenes and the random pool, and checkSkins
 * follows the second. They share errors_, which fault raises by one per message and read raises by
 * whatever the JSON reader logged itself.
 */
#include "game/levels/content_check.hpp"

#include <algorithm>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/asset_database.hpp"
#include "engine/assets/json_file.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/yarn/yarn_program.hpp"
#include "game/dialogue/yarn_program_variable.hpp"
#include "game/levels/level_list.hpp"
#include "game/shop/skin.hpp"
#include "game/shop/skin_variable.hpp"

namespace project::level_management {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr const char* kFlowTemplate = "prefabs/game_flow.prefab.json";

// Serves a single pass: errors_ starts at 0 and is never reset, so checkGameContent builds a new
// Checker for each call.
class Checker {
 public:
  explicit Checker(engine::Application& app)
      : app_(app), assets_(app.subsystem<engine::AssetDatabase>()) {}

  // Ends early when the template cannot be read or has no GameFlow, because both asset paths come
  // from that component. After that the two checks are independent: a level list that fails to
  // load does not keep the skins from being checked.
  std::size_t run() {
    Json flow;
    const std::string flowFile = file(kFlowTemplate);
    if (!read(flowFile, flow)) return errors_;
    const Json* component = gameFlowOf(flow);
    if (!component) {
      fault(kFlowTemplate, "objects", "no object has a GameFlow component");
      return errors_;
    }
    checkLevels(assetField(*component, "levelList"));
    checkSkins(assetField(*component, "skins"));
    return errors_;
  }

 private:
  std::string file(const std::string& rel) const {
    return (fs::path(assets_.contentDir()) / rel).string();
  }
  std::string shown(const std::string& rel) const { return assets_.displayName(file(rel)); }

  void fault(const std::string& rel, const std::string& field, const std::string& what) {
    engine::Log::error(shown(rel) + ": " + field + ": " + what);
    ++errors_;
  }

  bool read(const std::string& path, Json& out) {
    // The reader logs its own errors, so they are counted by how far the log's total moves: from 4
    // before to 6 after adds 2 to errors_.
    const std::size_t before = engine::Log::errorCount();
    const bool ok = engine::readJsonFile(path, assets_.displayName(path), out);
    errors_ += engine::Log::errorCount() - before;
    return ok;
  }

  // Returns a pointer into doc, so doc must outlive the result; run keeps flow as a local for as
  // long as it uses the component. Each contains test has to come before its [], since indexing a
  // const Json with a missing key is undefined behaviour.
  static const Json* gameFlowOf(const Json& doc) {
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) return nullptr;
    for (const Json& object : doc["objects"]) {
      if (!object.is_object() || !object.contains("components")) continue;
      for (const Json& c : object["components"])
        if (c.is_object() && c.value("type", "") == "GameFlow") return &c;
    }
    return nullptr;
  }

  /// The asset path a field names, or empty (reported) when it names none.
  std::string assetField(const Json& component, const char* field) {
    if (component.contains(field) && component[field].is_string())
      return component[field].get<std::string>();
    fault(kFlowTemplate, std::string("GameFlow.") + field, "names no asset");
    return {};
  }

  bool sceneExists(const std::string& name) const {
    std::error_code ec;
    // The error_code overload keeps a file system failure from throwing; such a failure counts as
    // a missing scene.
    return fs::is_regular_file(file("scenes/" + name + ".scene.json"), ec);
  }
  bool inBuild(const std::string& name) const {
    const auto& build = app_.scenes().buildList();
    return std::find(build.begin(), build.end(), name) != build.end();
  }

  /// A scene the list names: it exists and is built. False (reported) otherwise.
  bool checkScene(const std::string& rel, const std::string& field, const std::string& name) {
    // Each test returns at its first failure, so one name gives at most one fault. The empty name
    // goes first, or it would be looked up as "scenes/.scene.json".
    if (name.empty()) {
      fault(rel, field, "names no scene");
      return false;
    }
    if (!sceneExists(name)) {
      fault(rel, field, "no scene file " + shown("scenes/" + name + ".scene.json"));
      return false;
    }
    if (!inBuild(name)) {
      fault(rel, field, "\"" + name + "\" is not in " + shown("build.json"));
      return false;
    }
    return true;
  }

  void checkLevels(const std::string& path) {
    // assetField has already reported an empty path, so returning here avoids counting it twice.
    if (path.empty()) return;
    const std::string rel = path + ".json";
    const auto* list = assets_.load<LevelList>(path);
    if (!list) {
      fault(kFlowTemplate, "GameFlow.levelList", "\"" + path + "\" is not a level list");
      return;
    }
    std::map<std::string, std::string> seen;  // level -> the field that listed it first
    const auto& chapters = list->chapters();
    if (chapters.empty()) fault(rel, "chapters", "there are no chapters");
    for (std::size_t c = 0; c < chapters.size(); ++c) {
      const std::string at = "chapters[" + std::to_string(c) + "]";
      const LevelList::Chapter& chapter = chapters[c];
      if (chapter.levels.empty()) fault(rel, at + ".levels", "the chapter has no level");
      for (std::size_t l = 0; l < chapter.levels.size(); ++l) {
        const std::string field = at + ".levels[" + std::to_string(l) + "]";
        const std::string& name = chapter.levels[l];
        checkScene(rel, field, name);
        // emplace leaves an existing entry alone, so it->second is still the first place: a level
        // in chapters[0].levels[1] and again in chapters[2].levels[0] is reported at the second,
        // naming the first. Empty names are left out because checkScene has just reported them.
        if (auto [it, fresh] = seen.emplace(name, field); !fresh && !name.empty())
          fault(rel, field, "\"" + name + "\" is listed twice (first at " + it->second + ")");
      }
      if (!chapter.chat.empty()) checkChat(rel, at + ".chat", chapter.chat);
    }
    // Pool entries are checked as scenes only; they do not go into seen, so a level may be both in
    // a chapter and in the pool.
    const auto& pool = list->randomPool();
    for (std::size_t i = 0; i < pool.size(); ++i)
      checkScene(rel, "randomPool[" + std::to_string(i) + "]", pool[i]);
  }

  /// A chat scene plays the program its YarnProgramSwitcher's variable holds.
  void checkChat(const std::string& rel, const std::string& field, const std::string& name) {
    if (!checkScene(rel, field, name)) return;
    Json scene;
    if (!read(file("scenes/" + name + ".scene.json"), scene)) return;
    std::string variable;
    // The loops run on after a match, so with several switchers the last one decides, and one
    // whose _reference has no _variable sets the name back to empty.
    if (scene.is_object() && scene.contains("objects") && scene["objects"].is_array())
      for (const Json& object : scene["objects"])
        if (object.is_object() && object.contains("components"))
          for (const Json& c : object["components"])
            if (c.is_object() && c.value("type", "") == "YarnProgramSwitcher" &&
                c.contains("_reference") && c["_reference"].is_object())
              variable = c["_reference"].value("_variable", "");
    if (variable.empty()) {
      fault(rel, field,
            "the chat scene \"" + name + "\" has no YarnProgramSwitcher naming a program variable");
      return;
    }
    const auto* programVariable = assets_.load<dialogue::YarnProgramVariable>(variable);
    // A variable that does not load and one that holds no program both leave this null, and share
    // the report below.
    const engine::yarn::YarnProgram* program =
        programVariable ? programVariable->Value().get() : nullptr;
    if (!program) {
      fault(rel, field, "the chat scene \"" + name + "\" plays no dialogue (" + variable + ")");
      return;
    }
    // Adds one fault however many errors the program holds.
    if (!program->errors.empty())
      fault(rel, field,
            "the dialogue " + program->path() + " of \"" + name + "\" does not compile");
  }

  void checkSkins(const std::string& path) {
    if (path.empty()) return;
    const auto* skins = assets_.load<SkinVariable>(path);
    if (!skins) {
      fault(kFlowTemplate, "GameFlow.skins", "\"" + path + "\" is not a skin list");
      return;
    }
    const auto& list = skins->Skins();
    if (list.empty()) fault(path + ".json", "_skins", "there are no skins");
    for (std::size_t i = 0; i < list.size(); ++i) {
      const Skin* skin = list[i].get();
      if (!skin) {
        fault(path + ".json", "_skins[" + std::to_string(i) + "]", "not a skin");
        // Goes on to the next entry, as a null skin has no path or templates to look at.
        continue;
      }
      // From here faults name the skin's own file, not the list. The two templates are tested
      // separately, so a skin lacking both adds 2.
      const std::string rel = skin->path() + ".json";
      if (!skin->PlayerPrefab()) fault(rel, "_playerPrefab", "no player template");
      if (!skin->SkinSelectionPrefab()) fault(rel, "_skinSelectionPrefab", "no preview template");
    }
  }

  engine::Application& app_;
  engine::AssetDatabase& assets_;
  std::size_t errors_ = 0;
};

}  // namespace

std::size_t checkGameContent(engine::Application& app) {
  return Checker(app).run();
}

}  // namespace project::level_management
