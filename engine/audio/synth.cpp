/*
 * Computes a sound sample by sample from a set of parameters, and checks such a set beforehand.
 * Each sample passes through pitch, oscillator, added noise, low-pass, high-pass, distortion and
 * envelope, in that order, with the phase, filter memory and slides carried from one to the next.
 * The random generator starts from the seed, so equal parameters repeat the same noise. Checking
 * is separate: synthesize does not call validate, and itself limits only the length and a few
 * values on the way.
 */
#include "engine/audio/synth.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace engine::audio {
namespace {

constexpr float kMaxSeconds = 10;
constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

// A xorshift generator scaled to about -1..1. A state of 0 would stay 0 forever, so synthesize
// replaces a zero seed with 1.
struct Noise {
  std::uint32_t state;
  float next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state) / 2147483648.f - 1.f;
  }
};

// One-pole coefficient for a cutoff at the mixer's rate.
float onePole(float cutoff) {
  // The clamp keeps the coefficient between 0 and 1 even when a sweep drives the cutoff far
  // outside the audible range.
  return 1.f - std::exp(-kTwoPi * std::clamp(cutoff, 1.f, kSampleRate * 0.45f) / kSampleRate);
}

std::string outOfRange(const char* field, float lo, float hi, const char* unit, float value) {
  char text[160];
  std::snprintf(text, sizeof text, "%s: must be %g..%g%s, is %g", field, lo, hi, unit, value);
  return text;
}

}  // namespace

std::vector<float> synthesize(const SynthParams& p) {
  const float seconds = std::clamp(p.duration(), 0.f, kMaxSeconds);
  const auto frames = static_cast<std::size_t>(seconds * kSampleRate);
  // Filled with zeros, which is what makes the early break below leave silence at the clip's full
  // length.
  std::vector<float> out(frames);
  Noise noise{p.seed ? static_cast<std::uint32_t>(p.seed) : 1u};
  const float dt = 1.f / kSampleRate;
  float phase = 0, duty = p.duty, low = 0, highIn = 0, highOut = 0;
  float octaves = 0, slide = p.slide, sinceRestart = 0, noiseValue = noise.next();
  const float highCoef = p.highpass > 0 ? onePole(p.highpass) : 0;
  const float drive = 1 + p.distortion * 12;
  for (std::size_t i = 0; i < frames; ++i) {
    const float t = static_cast<float>(i) * dt;
    // Restarts the slide and the arpeggio only; vibrato, duty sweep, filters and envelope run on
    // across the whole sound.
    if (p.repeat > 0 && sinceRestart >= p.repeat) {
      sinceRestart = 0;
      octaves = 0;
      slide = p.slide;
    }
    float semis = p.arpTime > 0 && sinceRestart >= p.arpTime ? p.arpSemitones : 0;
    if (p.vibratoDepth > 0) semis += p.vibratoDepth * std::sin(kTwoPi * p.vibratoRate * t);
    // Pitch offsets add up in octaves: one octave of slide and 12 semitones of arpeggio take 440
    // Hz to 1760.
    const float freq = p.frequency * std::exp2(octaves + semis / 12.f);
    if (freq < p.minFrequency) break;  // slid out of hearing: the rest stays silent
    const float before = phase;
    phase += freq * dt;
    phase -= std::floor(phase);
    // Noise holds one value per half period, so its pitch follows the frequency.
    if (std::floor(before * 2) != std::floor(phase * 2) || phase < before)
      noiseValue = noise.next();
    float v = 0;
    switch (p.wave) {
      case Wave::Square:
        v = phase < std::clamp(duty, 0.05f, 0.95f) ? 1.f : -1.f;
        break;
      case Wave::Saw:
        v = 2 * phase - 1;
        break;
      case Wave::Sine:
        v = std::sin(kTwoPi * phase);
        break;
      case Wave::Triangle:
        // Phase 0 gives -1, 0.25 gives 0 and 0.5 gives 1, then it falls back.
        v = 1 - 4 * std::abs(phase - 0.5f);
        break;
      case Wave::Noise:
        v = noiseValue;
        break;
    }
    if (p.noise > 0) v = v * (1 - p.noise) + noise.next() * p.noise;
    if (p.lowpass > 0) {
      low += (v - low) * onePole(p.lowpass * std::exp2(p.lowpassSweep * t));
      v = low;
    }
    if (p.highpass > 0) {
      highOut += (v - highIn) * highCoef;  // the one-pole's low part...
      highIn = v;
      v -= highOut;  // ...taken away
    }
    // Dividing by tanh(drive) keeps an input of 1 at 1, so more drive changes the shape without
    // lowering full-scale peaks.
    if (p.distortion > 0) v = std::tanh(v * drive) / std::tanh(drive);
    // Rises 0 to 1, jumps to 1 + punch, sinks back to 1 over the sustain, then falls to 0. With
    // punch 0.5 the sustain starts at 1.5. The max with dt avoids dividing by a zero time.
    float env;
    if (t < p.attack)
      env = t / p.attack;
    else if (t < p.attack + p.sustain)
      env = 1 + p.punch * (1 - (t - p.attack) / std::max(p.sustain, dt));
    else
      env = std::max(0.f, 1 - (t - p.attack - p.sustain) / std::max(p.decay, dt));
    out[i] = std::clamp(v * env * p.volume, -1.f, 1.f);
    // Advanced after the sample is written, so the first one uses the unslid frequency and duty.
    octaves += slide * dt;
    slide += p.slideAccel * dt;
    duty += p.dutySweep * dt;
    sinceRestart += dt;
  }
  return out;
}

std::vector<std::string> validate(const SynthParams& p) {
  std::vector<std::string> problems;
  const auto range = [&](const char* field, float value, float lo, float hi, const char* unit) {
    // The negated test also catches NaN.
    if (!(value >= lo && value <= hi)) problems.push_back(outOfRange(field, lo, hi, unit, value));
  };
  range("frequency", p.frequency, 20, 20000, " Hz");
  range("slide", p.slide, -40, 40, " octaves/s");
  range("slideAccel", p.slideAccel, -400, 400, " octaves/s2");
  range("minFrequency", p.minFrequency, 0, 20000, " Hz");
  range("vibratoDepth", p.vibratoDepth, 0, 24, " semitones");
  range("vibratoRate", p.vibratoRate, 0, 100, " Hz");
  range("duty", p.duty, 0, 1, "");
  range("dutySweep", p.dutySweep, -10, 10, "/s");
  range("attack", p.attack, 0, kMaxSeconds, " s");
  range("sustain", p.sustain, 0, kMaxSeconds, " s");
  range("punch", p.punch, 0, 1, "");
  range("decay", p.decay, 0, kMaxSeconds, " s");
  range("noise", p.noise, 0, 1, "");
  range("lowpass", p.lowpass, 0, 24000, " Hz");
  range("lowpassSweep", p.lowpassSweep, -40, 40, " octaves/s");
  range("highpass", p.highpass, 0, 24000, " Hz");
  range("distortion", p.distortion, 0, 1, "");
  range("arpTime", p.arpTime, 0, kMaxSeconds, " s");
  range("arpSemitones", p.arpSemitones, -48, 48, " semitones");
  range("repeat", p.repeat, 0, kMaxSeconds, " s");
  range("volume", p.volume, 0, 1, "");
  // Checked only once every field is in range by itself. Attack 2, sustain 5 and decay 4 make 11
  // s, so the line asks for a decay of 0..3.
  if (problems.empty() && p.duration() > kMaxSeconds)
    problems.push_back(outOfRange("decay", 0, kMaxSeconds - p.attack - p.sustain,
                                  " s (the whole sound is at most 10 s)", p.decay));
  if (problems.empty() && p.duration() <= 0)
    problems.push_back("sustain: the sound lasts no time (attack, sustain and decay are all 0)");
  return problems;
}

}  // namespace engine::audio
