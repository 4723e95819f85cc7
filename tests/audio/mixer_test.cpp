// The mixer and the synthesiser: what is heard for what is played, the limiter's ceiling, which
// voice a full mixer gives up, rates, loops without a seam, and the clip a known sound makes.

#include "engine/audio/mixer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/audio/synth.hpp"

namespace engine::audio {
namespace {

Clip constant(float value, std::size_t frames = 4800) {
  return Clip{std::vector<float>(frames, value), false};
}

std::vector<float> render(Mixer& mixer, std::size_t frames) {
  std::vector<float> out(frames * 2);
  mixer.render(out.data(), frames);
  return out;
}

float peak(const std::vector<float>& v) {
  float p = 0;
  for (float x : v) p = std::max(p, std::abs(x));
  return p;
}

TEST(Mixer, SumsVoicesWithTheirGainAndPan) {
  const Clip a = constant(0.2f), b = constant(0.1f);
  struct Case {
    float gainA, panA, gainB, panB;
    float left, right;
  } cases[] = {
      {1, 0, 1, 0, 0.3f, 0.3f},                         // centred voices add
      {0.5f, 0, 2, 0, 0.3f, 0.3f},                      // gain scales each voice alone
      {1, -1, 1, 1, 0.2f * 1.41421f, 0.1f * 1.41421f},  // hard pans: equal power
  };
  for (const Case& c : cases) {
    Mixer mixer;
    mixer.play({&a, Bus::Effects, c.gainA, c.panA});
    mixer.play({&b, Bus::Effects, c.gainB, c.panB});
    const std::vector<float> out = render(mixer, 100);
    EXPECT_NEAR(out[100], c.left, 1e-4) << c.gainA << " " << c.panA;
    EXPECT_NEAR(out[101], c.right, 1e-4) << c.gainA << " " << c.panA;
  }
}

TEST(Mixer, TheLimiterKeepsAnyPileOfHitsUnderTheCeilingAndLetsGoAfter) {
  const Clip loud = constant(0.9f, 2400);
  for (std::size_t voices : {1u, 4u, 32u}) {
    Mixer mixer;
    for (std::size_t i = 0; i < voices; ++i) mixer.play({&loud, Bus::Effects, 1, 0});
    const std::vector<float> out = render(mixer, 2400);
    EXPECT_LE(peak(out), Mixer::kCeiling + 1e-6f) << voices << " voices";
    EXPECT_GT(peak(out), Mixer::kCeiling * 0.95f) << voices << " voices: held, not silenced";
  }
  Mixer mixer;
  for (int i = 0; i < 32; ++i) mixer.play({&loud, Bus::Effects, 1, 0});
  render(mixer, 2400);
  EXPECT_LT(mixer.limiterGain(), 0.1f);
  render(mixer, 48000);  // silence: a second is ample for the release
  EXPECT_GT(mixer.limiterGain(), 0.99f);
}

TEST(Mixer, AFullMixerStealsTheLowestOldestVoiceAndDropsALesserRequest) {
  const Clip clip = constant(0.01f, 48000);
  const Clip other = constant(0.01f, 48000);
  Mixer mixer;
  for (std::size_t i = 0; i < Mixer::kVoices; ++i)
    mixer.play({&clip, Bus::Effects, 1, 0, 1, i == 0 ? 5 : 1});
  mixer.play({&other, Bus::Effects, 1, 0, 1, 2});  // takes voice 1: priority 1, the oldest
  mixer.play({&other, Bus::Effects, 1, 0, 1, 0});  // below every voice: dropped
  render(mixer, 10);
  ASSERT_EQ(mixer.activeVoices(), Mixer::kVoices);
  int others = 0;
  for (std::size_t i = 0; i < Mixer::kVoices; ++i)
    if (mixer.voice(i).clip == &other) ++others;
  EXPECT_EQ(others, 1);
  EXPECT_EQ(mixer.voice(1).clip, &other);
  EXPECT_EQ(mixer.voice(0).priority, 5) << "the high-priority voice stays";
}

TEST(Mixer, EffectsFollowTheGameClockAndMusicDoesNot) {
  const Clip clip = constant(0.1f, 48000);
  struct Case {
    Bus bus;
    float pitch, clock;
    double expected;  // frames of the clip read per frame mixed
  } cases[] = {
      {Bus::Effects, 1, 1, 1},    {Bus::Effects, 2, 1, 2},    {Bus::Effects, 1, 0.5f, 0.5},
      {Bus::Effects, 1, 0, 0.25},  // a hit stop slows, never freezes, a sound
      {Bus::Music, 1, 0.5f, 1},   {Bus::Music, 1.5f, 0, 1.5},
  };
  for (const Case& c : cases) {
    Mixer mixer;
    mixer.setEffectsRate(c.clock);
    mixer.play({&clip, c.bus, 1, 0, c.pitch});
    render(mixer, 1000);
    EXPECT_NEAR(mixer.voice(0).position, 1000 * c.expected, 1e-6)
        << "pitch " << c.pitch << " clock " << c.clock;
  }
}

TEST(Mixer, ALoopRunsAcrossItsSeamWithoutAJump) {
  // 100 whole periods of a sine: a seamless loop, read at a rate that never lands on the seam.
  Clip loop;
  loop.loop = true;
  for (int i = 0; i < 4800; ++i)
    loop.samples.push_back(0.5f * std::sin(2 * std::numbers::pi_v<float> * 100 * i / 4800.f));
  Mixer mixer;
  mixer.play({&loop, Bus::Music, 1, 0, 1.37f});
  const std::vector<float> out = render(mixer, 4800 * 3);
  float jump = 0;
  for (std::size_t i = 2; i < out.size(); i += 2)
    jump = std::max(jump, std::abs(out[i] - out[i - 2]));
  const float step =
      0.5f * 2 * std::numbers::pi_v<float> * 100 * 1.37f / 4800;  // the slope's bound
  EXPECT_LT(jump, step * 1.05f);
  EXPECT_EQ(mixer.activeVoices(), 1u) << "a loop never ends by itself";
}

TEST(Mixer, AStoppedBusFadesOutInsteadOfClicking) {
  const Clip clip = constant(0.3f, 48000);
  Mixer mixer;
  mixer.play({&clip, Bus::Music, 1, 0});
  mixer.play({&clip, Bus::Effects, 1, 0});
  render(mixer, 100);
  mixer.stopBus(Bus::Music);
  const std::vector<float> out = render(mixer, 480);
  EXPECT_NEAR(out[0], 0.6f, 0.01f);
  float rise = 0;
  for (std::size_t i = 2; i < out.size(); i += 2) rise = std::max(rise, out[i] - out[i - 2]);
  EXPECT_LE(rise, 1e-6f) << "it only falls";
  EXPECT_NEAR(out.back(), 0.3f, 1e-4f) << "the effect plays on";
  EXPECT_EQ(mixer.activeVoices(), 1u);
}

TEST(Synth, AKnownSoundMakesTheSameClipEveryTime) {
  SynthParams p;
  p.wave = Wave::Square;
  p.frequency = 440;
  p.slide = -2;
  p.attack = 0.01f;
  p.sustain = 0.05f;
  p.decay = 0.1f;
  p.noise = 0.3f;
  p.lowpass = 3000;
  p.distortion = 0.4f;
  p.seed = 7;
  const std::vector<float> clip = synthesize(p);
  ASSERT_EQ(clip.size(), 7680u);  // 0.16 s at 48 kHz
  EXPECT_EQ(clip, synthesize(p));
  // The RMS of each eighth: the sound's shape, kept small enough to read.
  const float fingerprint[] = {0.4027f, 0.4933f, 0.4941f, 0.4456f,
                               0.3470f, 0.2486f, 0.1510f, 0.0571f};
  for (std::size_t k = 0; k < 8; ++k) {
    double sum = 0;
    for (std::size_t i = k * 960; i < (k + 1) * 960; ++i) sum += clip[i] * clip[i];
    EXPECT_NEAR(std::sqrt(sum / 960), fingerprint[k], 2e-3) << "eighth " << k;
  }
}

TEST(Synth, EveryFieldOutOfRangeIsNamed) {
  struct Case {
    void (*bad)(SynthParams&);
    const char* field;
  } cases[] = {
      {[](SynthParams& p) { p.frequency = 5; }, "frequency"},
      {[](SynthParams& p) { p.decay = -1; }, "decay"},
      {[](SynthParams& p) { p.volume = NAN; }, "volume"},
      {[](SynthParams& p) { p.attack = 6, p.sustain = 6; }, "decay"},  // longer than ten seconds
      {[](SynthParams& p) { p.attack = p.sustain = p.decay = 0; }, "sustain"},
  };
  EXPECT_TRUE(validate(SynthParams{}).empty());
  for (const Case& c : cases) {
    SynthParams p;
    c.bad(p);
    const std::vector<std::string> problems = validate(p);
    ASSERT_EQ(problems.size(), 1u) << c.field;
    EXPECT_EQ(problems[0].rfind(std::string(c.field) + ":", 0), 0u) << problems[0];
  }
}

}  // namespace
}  // namespace engine::audio
