// Yarn costs: compiling a large script, and stepping a dialogue through many lines.
//
// Workloads:
//   BM_CompileStress  compiles bench/data/yarn/lipsum1.yarn (about 2 MB, 10,000 lines of
//                     dialogue in one node, byte-order mark and CRLF); the file is read once,
//                     outside the timed loop. Target: well under a second; counter MB_per_s.
//   BM_RunLines       a node of 1,000 lines (a third with a substitution, a third with markup,
//                     a third plain) plus a counter, run from the start to its end; one
//                     iteration is one full run. Counters: s_per_line, allocs_per_line.
//   BM_RunFormatLines the same node with the markup third written as format functions
//                     ([plural/], [ordinal/] and [select/] over substituted values).

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "bench/support/allocation_counter.hpp"
#include "bench/support/bench_main.hpp"
#include "engine/core/log.hpp"
#include "engine/yarn/compiler.hpp"
#include "engine/yarn/dialogue.hpp"
#include "support/paths.hpp"

namespace {

using namespace engine::yarn;

std::string readStress() {
  std::ifstream in(testsupport::sourceDir() / "bench/data/yarn/lipsum1.yarn", std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void BM_CompileStress(benchmark::State& state) {
  engine::Log::setEcho(false);
  const std::string source = readStress();
  if (source.empty()) {
    state.SkipWithError("bench/data/yarn/lipsum1.yarn is missing");
    return;
  }
  std::size_t nodes = 0;
  for (auto _ : state) {
    CompileResult r = compile(source, "lipsum1.yarn");
    if (!r.ok()) {
      state.SkipWithError(r.errors.front().text().c_str());
      return;
    }
    nodes = r.program.nodes.size();
    benchmark::DoNotOptimize(r);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * source.size()));
  state.counters["MB_per_s"] = benchmark::Counter(static_cast<double>(source.size()) / 1e6,
                                                  benchmark::Counter::kIsIterationInvariantRate);
  state.counters["nodes"] = static_cast<double>(nodes);
}
BENCHMARK(BM_CompileStress)->Unit(benchmark::kMillisecond);

constexpr int kLines = 1000;

std::string runScript(bool formats) {
  std::string s = "title: Start\n---\n<<declare $n = 0>>\n<<declare $name = \"Mae\">>\n";
  for (int i = 0; i < kLines; ++i) {
    switch (i % 3) {
      case 0:
        s += "{$name}: line " + std::to_string(i) + " says {$n + 1}\n";
        break;
      case 1:
        s += formats ? "Bea: {$n} [plural value={$n} one=\"apple\" other=\"apples\"/], the "
                       "[ordinal value={$n} one=\"%st\" two=\"%nd\" few=\"%rd\" other=\"%th\"/] "
                       "for [select value={$name} Mae=\"her\" other=\"them\"/] #tag\n"
                     : "Bea: some [b]bold[/b] and [wave]wavy[/wave] words #tag\n";
        break;
      default:
        s += "A plain line of dialogue that is neither short nor long.\n";
        break;
    }
    if (i % 10 == 0) s += "<<set $n += 1>>\n";
  }
  return s + "===\n";
}

void runLines(benchmark::State& state, bool formats) {
  engine::Log::setEcho(false);
  CompileResult r = compile(runScript(formats), "run.yarn");
  if (!r.ok()) {
    state.SkipWithError(r.errors.front().text().c_str());
    return;
  }
  MemoryVariableStorage storage;
  Dialogue dialogue(r.program, storage);
  std::uint64_t lines = 0, allocations = 0;
  for (auto _ : state) {
    storage.reset();
    dialogue.setNode("Start");
    const std::uint64_t before = bench::allocations();
    for (;;) {
      const DialogueEvent& e = dialogue.next();
      if (e.kind == EventKind::DialogueComplete) break;
      if (e.kind == EventKind::Line) {
        ++lines;
        benchmark::DoNotOptimize(e.line.text.data());
      }
    }
    allocations += bench::allocations() - before;
  }
  // Seconds per line (shown with an SI prefix: "150n" is 150 ns).
  state.counters["s_per_line"] = benchmark::Counter(
      static_cast<double>(lines), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_line"] = static_cast<double>(allocations) / static_cast<double>(lines);
  state.SetItemsProcessed(static_cast<std::int64_t>(lines));
}
void BM_RunLines(benchmark::State& state) {
  runLines(state, false);
}
BENCHMARK(BM_RunLines)->Unit(benchmark::kMicrosecond);

void BM_RunFormatLines(benchmark::State& state) {
  runLines(state, true);
}
BENCHMARK(BM_RunFormatLines)->Unit(benchmark::kMicrosecond);

}  // namespace

SLASH_BENCHMARK_MAIN()
