#include "app/content_location.hpp"

#include <SDL2/SDL_filesystem.h>
#include <SDL2/SDL_stdinc.h>

#include <system_error>

namespace fs = std::filesystem;

namespace app {

std::vector<fs::path> contentCandidates(const fs::path& exeDir) {
  return {(exeDir / "content").lexically_normal(),
          (exeDir / ".." / "share" / "slash" / "content").lexically_normal()};
}

std::optional<fs::path> findContentDir(const fs::path& exeDir) {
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
  char* base = SDL_GetBasePath();
  if (!base) return {};
  fs::path dir(base);
  SDL_free(base);
  return dir;
}

}  // namespace app
