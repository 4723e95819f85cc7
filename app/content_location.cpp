/*
 * Finds the game's content folder and lists the scenes in it. The search and the message for a
 * failed search both use contentCandidates, so they name the same places in the same order.
 * sceneNames merges build.json's list with the files on disk, and a missing or broken source just
 * shortens the result.
 */
#include "app/content_location.hpp"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string_view>
#include <system_error>

#include "engine/platform/os_folders.hpp"

namespace fs = std::filesystem;

namespace app {

std::vector<fs::path> contentCandidates(const fs::path& exeDir) {
  return {(exeDir / "content").lexically_normal(),
          (exeDir / ".." / "share" / "slash" / "content").lexically_normal()};
}

std::optional<fs::path> findContentDir(const fs::path& exeDir) {
  // With an error code the test does not throw, so a folder that cannot be examined counts as no
  // match and the next is tried.
  std::error_code ec;
  for (const fs::path& dir : contentCandidates(exeDir))
    if (fs::is_regular_file(dir / "build.json", ec)) return dir;
  return std::nullopt;
}

std::string contentNotFound(const fs::path& exeDir) {
  std::string text = "no content found: looked for build.json in";
  const auto candidates = contentCandidates(exeDir);
  for (std::size_t i = 0; i < candidates.size(); ++i)
    text += (i == 0 ? " " : i + 1 == candidates.size() ? " and " : ", ") + candidates[i].string();
  return text + "; name the content folder with --content-dir DIR";
}

fs::path executableDir() {
  return engine::platform::executableFolder();
}

std::vector<std::string> sceneNames(const fs::path& contentDir) {
  std::vector<std::string> names;
  // Only for listing: a broken build.json is reported when the game reads it, not here.
  std::ifstream in(contentDir / "build.json", std::ios::binary);
  // The false turns exceptions off: bad or absent JSON gives a discarded value, which is not an
  // object, so the list is skipped.
  const auto build = nlohmann::json::parse(in, nullptr, false);
  if (build.is_object() && build.contains("scenes") && build["scenes"].is_array())
    for (const auto& scene : build["scenes"]) {
      if (!scene.is_string()) continue;
      std::string name = scene.get<std::string>();
      if (std::find(names.begin(), names.end(), name) == names.end())
        names.push_back(std::move(name));
    }

  constexpr std::string_view kSuffix = ".scene.json";
  std::vector<std::string> others;
  std::error_code ec;
  // A missing scenes folder sets ec and the loop never starts; increment(ec) ends it on a later
  // error, where ++ would throw.
  for (auto it = fs::directory_iterator(contentDir / "scenes", ec);
       !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string file = it->path().filename().string();
    if (file.size() <= kSuffix.size() || !file.ends_with(kSuffix)) continue;
    std::string name = file.substr(0, file.size() - kSuffix.size());
    if (std::find(names.begin(), names.end(), name) == names.end())
      others.push_back(std::move(name));
  }
  // Directory order is unspecified, so sorting keeps the list stable between runs.
  std::sort(others.begin(), others.end());
  names.insert(names.end(), others.begin(), others.end());
  return names;
}

}  // namespace app
