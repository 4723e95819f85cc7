/// Where the tests find the files of the source tree.
#pragma once

#include <filesystem>
#include <string>

namespace testsupport {

/// The source tree (the folder of the top CMakeLists.txt), for fixtures read by path.
std::filesystem::path sourceDir();

/// The shipped content folder: $SLASH_CONTENT_DIR when set and not empty (ctest sets it), else
/// the source tree's content/.
std::string contentDir();

}  // namespace testsupport
