/// The effect synthesiser: a handful of numbers (oscillator, envelope, slides, noise, filters,
/// distortion, repeat) become a clip, so that no sample file is ever needed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/enum_names.hpp"
#include "engine/audio/clip.hpp"

namespace engine::audio {

enum class Wave : std::int32_t { Square = 0, Saw = 1, Sine = 2, Triangle = 3, Noise = 4 };

/// Times in seconds, frequencies in hertz, slides in octaves per second.
struct SynthParams {
  Wave wave = Wave::Square;
  float frequency = 440;
  float slide = 0;          ///< pitch change, octaves per second
  float slideAccel = 0;     ///< change of `slide`, octaves per second squared
  float minFrequency = 20;  ///< the slide stops the sound below this
  float vibratoDepth = 0;   ///< semitones
  float vibratoRate = 0;    ///< hertz
  float duty = 0.5f;        ///< square only, 0..1
  float dutySweep = 0;      ///< change of `duty` per second
  float attack = 0.005f;
  float sustain = 0.05f;
  float punch = 0;  ///< 0..1: extra loudness at the start of the sustain
  float decay = 0.1f;
  float noise = 0;         ///< 0..1: white noise mixed over the oscillator
  float lowpass = 0;       ///< cutoff; 0 for none
  float lowpassSweep = 0;  ///< change of the cutoff, octaves per second
  float highpass = 0;      ///< cutoff; 0 for none
  float distortion = 0;    ///< 0..1: drive into a soft clip
  float arpTime = 0;       ///< after this long the pitch jumps by `arpSemitones` (0: never)
  float arpSemitones = 0;
  float repeat = 0;     ///< restart the pitch (slides, arpeggio) every this long; 0 for never
  float volume = 0.5f;  ///< 0..1
  int seed = 1;         ///< the noise's seed: the same numbers make the same clip

  /// Seconds from the start to the end of the decay.
  float duration() const { return attack + sustain + decay; }
};

/// The clip of `p` (its length is `p.duration()`, at most ten seconds).
std::vector<float> synthesize(const SynthParams& p);

/// One line per field out of range ("decay: must be 0..10 s, is -1"); empty when all are fine.
std::vector<std::string> validate(const SynthParams& p);

}  // namespace engine::audio

ENGINE_ENUM_NAMES(engine::audio::Wave, {"Square", engine::audio::Wave::Square},
                  {"Saw", engine::audio::Wave::Saw}, {"Sine", engine::audio::Wave::Sine},
                  {"Triangle", engine::audio::Wave::Triangle},
                  {"Noise", engine::audio::Wave::Noise});
