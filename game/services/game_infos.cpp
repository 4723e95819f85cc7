/*
 * Reads the publisher configuration from a JSON file over a record that already holds its
 * defaults. `load` checks the file in stages, readable, then JSON, then an object, and returns the
 * untouched defaults at the first failure. After that each field is read by itself, so one bad
 * field does not affect the others.
 */
#include "game/services/game_infos.hpp"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/assets/json_file.hpp"
#include "engine/assets/read_context.hpp"
#include "engine/core/log.hpp"

namespace velloro_sdk {
namespace {

using Json = nlohmann::json;

// An absent key is silent and leaves `out` as it was; a key present with null counts as the wrong
// kind and is logged.
void readString(const Json& j, const char* key, std::string& out, const std::string& file) {
  auto it = j.find(key);
  if (it == j.end()) return;
  if (it->is_string())
    out = it->get<std::string>();
  else
    engine::Log::error(file + ": " + key + ": expected a string, got " + engine::describeJson(*it));
}

// Nothing is converted: 0 or "false" for `analyticsEnabled` is logged and the field stays true.
void readBool(const Json& j, const char* key, bool& out, const std::string& file) {
  auto it = j.find(key);
  if (it == j.end()) return;
  if (it->is_boolean())
    out = it->get<bool>();
  else
    engine::Log::error(file + ": " + key + ": expected true or false, got " +
                       engine::describeJson(*it));
}

}  // namespace

GameInfos GameInfos::load(const std::string& file) {
  GameInfos infos;
  std::ifstream in(file);
  if (!in) {
    engine::Log::error(file + ": cannot be read; publisher defaults used");
    return infos;
  }
  std::stringstream text;
  text << in.rdbuf();
  Json j;
  if (!engine::parseJson(text.str(), file, j)) return infos;  // the line says where and why
  // Without this check an array would pass unnoticed, since `find` on a non-object just returns
  // `end()` and each field would look absent.
  if (!j.is_object()) {
    engine::Log::error(file + ": expected a JSON object; publisher defaults used");
    return infos;
  }
  readString(j, "gameName", infos.gameName, file);
  readString(j, "version", infos.version, file);
  readString(j, "androidBundleId", infos.androidBundleId, file);
  readString(j, "iosBundleId", infos.iosBundleId, file);
  readString(j, "iosAppStoreId", infos.iosAppStoreId, file);
  readBool(j, "analyticsEnabled", infos.analyticsEnabled, file);
  return infos;
}

GameInfos GameInfos::loadFromContent(const std::string& contentDir) {
  return load((std::filesystem::path(contentDir) / "publisher.json").string());
}

}  // namespace velloro_sdk
