/*
 * Turns a script file into a program asset: the loader registered for "yarn" reads the whole file,
 * compiles it under the context's file name and keeps the program with its diagnostics.
 */
#include "engine/yarn/yarn_program.hpp"

#include <fstream>
#include <sstream>

#include "engine/assets/asset_database.hpp"
#include "engine/assets/read_context.hpp"
#include "engine/core/log.hpp"

namespace engine::yarn {

void YarnProgram::compileSource(std::string_view source, const std::string& shownName) {
  CompileResult result = compile(source, shownName);
  // Both parts are moved out of the result, so the loop below has to read the member, not
  // result.errors.
  program = std::move(result.program);
  errors = std::move(result.errors);
  for (const Diagnostic& d : errors) Log::error(d.text());
}

std::unique_ptr<YarnProgram> YarnProgram::loadFile(const std::string& file, ReadContext& ctx) {
  auto asset = std::make_unique<YarnProgram>();
  std::ifstream in(file, std::ios::binary);
  // An unreadable file still yields an asset, with its default program and an empty error list.
  if (!in) {
    ctx.error("cannot read the script");
    return asset;
  }
  std::ostringstream text;
  text << in.rdbuf();
  asset->compileSource(text.str(), ctx.file());
  return asset;
}

}  // namespace engine::yarn

void engine::yarn::YarnProgram::registerLoader() {
  engine::AssetDatabase::registerBuiltinLoader(
      "yarn",
      [](const std::string& file, engine::ReadContext& ctx) -> std::unique_ptr<engine::Asset> {
        return engine::yarn::YarnProgram::loadFile(file, ctx);
      });
}
