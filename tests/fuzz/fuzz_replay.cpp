// The replay reader: the input is a replay file. One that reads must come back the same through
// toJson and through its text form, and plays for a few frames.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/assets/json_file.hpp"
#include "engine/assets/read_context.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_script.hpp"
#include "tests/fuzz/fuzz_support.hpp"

namespace {
// Feeds arbitrary bytes to the replay reader and checks that whatever it accepts survives being
// written and read again. Input that fails to parse or read ends the run quietly. An accepted
// script makes two round trips, through JSON in memory and through a saved file, and a difference
// prints both documents and aborts, which the fuzzer records as a crash. Because this function
// never returns, callers can use the reread script right after the check.
[[noreturn]] void differs(const char* how, const nlohmann::json& want, const nlohmann::json& got) {
  std::fprintf(stderr, "the replay does not round-trip %s:\n%s\n%s\n", how, want.dump().c_str(),
               got.dump().c_str());
  std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::Application& app = fuzz::application();
  // Built once from the shared application's data folder; each accepted input overwrites the same
  // file.
  static const std::string file =
      (std::filesystem::path(app.config().dataDir) / "replay.json").string();
  const std::string text(reinterpret_cast<const char*>(data), size);
  nlohmann::json document;
  if (!engine::parseJson(text, "fuzz-replay.json", document)) return 0;
  engine::ReadContext ctx("fuzz-replay.json", nullptr);
  const auto script = engine::InputScript::read(document, ctx);
  if (!script) return 0;

  const nlohmann::json json = script->toJson();
  engine::ReadContext again("toJson", nullptr);
  const auto viaJson = engine::InputScript::read(json, again);
  if (!viaJson) differs("through toJson (refused)", json, nullptr);
  if (viaJson->toJson() != json) differs("through toJson", json, viaJson->toJson());
  if (!script->save(file)) std::abort();
  const auto viaText = engine::InputScript::load(file);
  if (!viaText) differs("through its text (refused)", json, nullptr);
  if (viaText->toJson() != json) differs("through its text", json, viaText->toJson());

  auto& input = app.subsystem<engine::Input>();
  input.play(*script);
  for (int i = 0; i < 8; ++i) app.step(1.0 / 60);
  // The application lives on for the next input, so a script still running after these eight
  // frames must not carry over into it.
  input.stopPlaying();
  return 0;
}
