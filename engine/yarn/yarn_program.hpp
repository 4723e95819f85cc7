/// A .yarn file of content/dialogue/ as an asset: compiled once when it loads.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset.hpp"
#include "engine/yarn/compiler.hpp"
#include "engine/yarn/program.hpp"

namespace engine {
class ReadContext;
}

namespace engine::yarn {

/// Named in content by its path without the extension ("dialogue/intro"). A file with errors
/// loads as an empty program after one error line per fault ("content/dialogue/intro.yarn:12:
/// ..."), so a runner naming it starts nothing instead of failing.
class YarnProgram final : public Asset {
 public:
  Program program;
  std::vector<Diagnostic> errors;

  /// Compiles `source` as the file `shownName` (used in error lines), logging each error.
  void compileSource(std::string_view source, const std::string& shownName);

  /// Reads and compiles `file`; registered as the asset loader of ".yarn" files.
  static std::unique_ptr<YarnProgram> loadFile(const std::string& file, ReadContext& ctx);
  /// Makes the asset database read `.yarn` files as programs.
  static void registerLoader();
};

}  // namespace engine::yarn
