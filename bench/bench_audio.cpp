// The mixer's cost: 32 voices (the most it has) into one 10 ms buffer at 48 kHz stereo, as the
// audio device asks for it. Real time allows 10 ms per buffer; the figure over that is the share
// of one core.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/audio/mixer.hpp"
#include "engine/audio/synth.hpp"

namespace {

using namespace engine::audio;

void BM_Mix32VoicesInto10ms(benchmark::State& state) {
  SynthParams p;
  p.wave = Wave::Saw;
  p.noise = 0.3f;
  p.sustain = 1;
  const Clip clip{synthesize(p), true};  // looped, so that no voice ends however long it runs
  Mixer mixer;
  mixer.setEffectsRate(0.8f);  // a rate off 1: every read interpolates
  for (std::size_t i = 0; i < Mixer::kVoices; ++i)
    mixer.play({&clip, Bus::Effects, 0.3f, static_cast<float>(i % 5) * 0.4f - 0.8f,
                1 + static_cast<float>(i) * 0.01f});
  constexpr std::size_t kFrames = kSampleRate / 100;
  std::vector<float> out(kFrames * 2);
  for (auto _ : state) {
    mixer.render(out.data(), kFrames);
    benchmark::DoNotOptimize(out.data());
  }
  if (mixer.activeVoices() != Mixer::kVoices) state.SkipWithError("voices ended early");
  state.counters["voices"] = static_cast<double>(mixer.activeVoices());
}
BENCHMARK(BM_Mix32VoicesInto10ms)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
