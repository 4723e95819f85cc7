// The Yarn compiler and virtual machine: the input is a script. One that compiles is run from
// each of its first nodes for a few hundred events, answering options in turn.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/yarn/compiler.hpp"
#include "engine/yarn/dialogue.hpp"
#include "engine/yarn/variable_storage.hpp"
#include "tests/fuzz/fuzz_support.hpp"

namespace {
constexpr std::size_t kNodes = 4;
constexpr int kSteps = 300;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::application();  // the log kept quiet
  const std::string_view source(reinterpret_cast<const char*>(data), size);
  const engine::yarn::CompileResult result = engine::yarn::compile(source, "fuzz.yarn");
  if (!result.ok()) return 0;
  engine::yarn::MemoryVariableStorage storage;
  engine::yarn::Dialogue dialogue(result.program, storage);
  int steps = 0;
  for (std::size_t n = 0; n < result.program.order.size() && n < kNodes; ++n) {
    if (!dialogue.setNode(result.program.order[n])) continue;
    for (; steps < kSteps; ++steps) {
      const engine::yarn::DialogueEvent& e = dialogue.next();
      if (e.kind == engine::yarn::EventKind::DialogueComplete) break;
      if (e.kind == engine::yarn::EventKind::Options && !e.options.empty() &&
          !dialogue.selectOption(static_cast<std::size_t>(steps) % e.options.size()))
        dialogue.skipOptions();
    }
  }
  return 0;
}
