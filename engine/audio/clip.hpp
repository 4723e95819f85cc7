/// A sound ready to mix: mono samples at the mixer's rate, made once and never changed.
#pragma once

#include <vector>

namespace engine::audio {

/// The rate every clip is made at and the mixer runs at.
inline constexpr int kSampleRate = 48000;

struct Clip {
  std::vector<float> samples;
  /// A loop's last sample runs into its first (the mixer reads across the seam).
  bool loop = false;
};

}  // namespace engine::audio
