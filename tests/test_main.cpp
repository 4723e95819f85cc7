// The entry point of every test program: the tests run with a data folder of their own.
//
// An application made without a `dataDir` saves into the user's data folder. Tests must never
// touch the developer's saves, and test programs running side by side must not share one file, so
// each process points the user's data folder (XDG_DATA_HOME, which SDL's preference path follows)
// at a fresh temporary folder and removes it when the tests are done.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <exception>
#include <optional>

#include "game/game_types.hpp"
#include "support/temp_dir.hpp"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  project::registerGameTypes();
  std::optional<testsupport::TempDir> folder;
  try {
    folder.emplace("tests");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  setenv("XDG_DATA_HOME", folder->string().c_str(), 1);
  return RUN_ALL_TESTS();
}
