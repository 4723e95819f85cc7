// The entry point of every test program: the tests run with a data folder of their own.
//
// An application made without a `dataDir` saves into the user's data folder. Tests must never
// touch the developer's saves, and test programs running side by side must not share one file, so
// each process points the user's data folder (XDG_DATA_HOME, which SDL's preference path follows)
// at a fresh temporary folder and removes it when the tests are done.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "game/game_types.hpp"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  project::registerGameTypes();
  std::string pattern = (std::filesystem::temp_directory_path() / "slash-tests-XXXXXX").string();
  const char* folder = mkdtemp(pattern.data());
  if (!folder) {
    std::fprintf(stderr, "cannot make a temporary data folder under %s\n", pattern.c_str());
    return 1;
  }
  setenv("XDG_DATA_HOME", folder, 1);
  const int result = RUN_ALL_TESTS();
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return result;
}
