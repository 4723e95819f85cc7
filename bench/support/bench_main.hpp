// The `main` of a benchmark program that reads content: the game's types are registered first.
#pragma once

#include <benchmark/benchmark.h>

#include "game/game_types.hpp"

#define SLASH_BENCHMARK_MAIN()                                        \
  int main(int argc, char** argv) {                                   \
    project::registerGameTypes();                                     \
    benchmark::Initialize(&argc, argv);                               \
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1; \
    benchmark::RunSpecifiedBenchmarks();                              \
    benchmark::Shutdown();                                            \
    return 0;                                                         \
  }
