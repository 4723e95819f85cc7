/*
 * Finds the tests' folders from SLASH_SOURCE_DIR and the environment, which is read anew on each
 * call.
 */
#include "support/paths.hpp"

#include <cstdlib>

namespace testsupport {

std::filesystem::path sourceDir() {
  return SLASH_SOURCE_DIR;
}

std::string contentDir() {
  const char* dir = std::getenv("SLASH_CONTENT_DIR");
  return dir && *dir ? std::string(dir) : (sourceDir() / "content").string();
}

}  // namespace testsupport
