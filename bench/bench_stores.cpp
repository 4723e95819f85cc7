// Costs of the shared-state plumbing: a variable write fanning out through references, and the
// obscured preference store's durable write and its read.
//
// Workloads:
//   BM_VariableFanOut  one IntVariable, 10 IntReferences on it with one listener each; one write
//                      (a new value every time) reaches all 10 listeners. Target: <= 150 ns.
//   BM_ObscuredSet     ObscuredPreferenceStore::setInt of a new value under one key among 100,
//                      sealed and committed durably (WAL, synchronous=FULL) to a file in the
//                      system's temporary folder. Target: <= 300 us.
//   BM_ObscuredGet     ObscuredPreferenceStore::getInt of one key among 100. Target: <= 2 us.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/bench_main.hpp"
#include "engine/core/log.hpp"
#include "engine/prefs/obscured_preference_store.hpp"
#include "engine/prefs/prefs_database.hpp"
#include "engine/prefs/prefs_key.hpp"
#include "game/variables/int_reference.hpp"
#include "game/variables/int_variable.hpp"
#include "support/temp_dir.hpp"

namespace {

using common::variables::IntReference;
using common::variables::IntVariable;

constexpr int kListeners = 10;
constexpr int kKeys = 100;

struct ObscuredFixture {
  testsupport::TempDir folder{"bench-stores"};
  std::unique_ptr<engine::PrefsDatabase> db;
  std::unique_ptr<engine::ObscuredPreferenceStore> store;

  ObscuredFixture() {
    db = std::make_unique<engine::PrefsDatabase>(folder.string());
    store = std::make_unique<engine::ObscuredPreferenceStore>(*db, folder.string());
    for (int i = 0; i < kKeys; ++i) store->setInt("PREFS_key_" + std::to_string(i), i);
  }
};

void BM_VariableFanOut(benchmark::State& state) {
  IntVariable variable;
  std::vector<std::unique_ptr<IntReference>> references;
  std::int64_t heard = 0;
  for (int i = 0; i < kListeners; ++i) {
    references.push_back(std::make_unique<IntReference>(&variable));
    references.back()->AddEventValueChanged(
        [&heard](const std::int32_t&, const std::int32_t& now) { heard += now; });
  }
  std::int32_t next = 0;
  for (auto _ : state) {
    variable.SetValue(++next);
    benchmark::DoNotOptimize(heard);
  }
  if (heard != static_cast<std::int64_t>(kListeners) * next * (next + 1) / 2)
    state.SkipWithError("a listener missed a change");
  state.counters["listeners"] = kListeners;
}
BENCHMARK(BM_VariableFanOut);

void BM_ObscuredSet(benchmark::State& state) {
  ObscuredFixture f;
  if (!f.db->persistent()) {
    state.SkipWithError("the temporary folder cannot hold the database");
    return;
  }
  std::int32_t next = 1000;
  for (auto _ : state)
    if (!f.store->setInt("PREFS_key_42", ++next)) state.SkipWithError("the store refused a write");
  state.counters["keys"] = kKeys;
}
BENCHMARK(BM_ObscuredSet)->Unit(benchmark::kMicrosecond);

void BM_ObscuredGet(benchmark::State& state) {
  ObscuredFixture f;
  std::int64_t sum = 0;
  for (auto _ : state) {
    sum += f.store->getInt("PREFS_key_42", -1);
    benchmark::DoNotOptimize(sum);
  }
  if (sum != 42 * static_cast<std::int64_t>(state.iterations()))
    state.SkipWithError("the store read a wrong value");
  state.counters["keys"] = kKeys;
}
BENCHMARK(BM_ObscuredGet);

}  // namespace

SLASH_BENCHMARK_MAIN()
