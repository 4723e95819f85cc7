/// Where the mixer's output goes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine::audio {

class Mixer;

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  /// Begins pulling from `mixer` (which outlives the device's use of it); false when it cannot.
  virtual bool start(Mixer& mixer) = 0;
  /// Stops pulling; after it returns the mixer is no longer touched.
  virtual void stop() {}
  /// Main thread, each frame: `seconds` of real time went by. Devices without a thread of their
  /// own render here.
  virtual void advance(double /*seconds*/) {}
};

/// Hears nothing: keeps the voices moving (so that the mixer's state stays true) without mixing.
class NullDevice final : public AudioDevice {
 public:
  bool start(Mixer& mixer) override;
  void advance(double seconds) override;

 private:
  Mixer* mixer_ = nullptr;
  double owed_ = 0;
};

/// Keeps what would have been heard, as 16-bit stereo, for a WAV file.
class CaptureDevice final : public AudioDevice {
 public:
  /// At most this much is kept; later frames are dropped.
  static constexpr double kMaxSeconds = 600;

  bool start(Mixer& mixer) override;
  void advance(double seconds) override;

  /// Interleaved left, right.
  const std::vector<std::int16_t>& samples() const { return samples_; }
  /// Writes the capture as a 48 kHz stereo WAV; false with `error` set when it cannot.
  bool writeWav(const std::string& path, std::string& error) const;

 private:
  Mixer* mixer_ = nullptr;
  double owed_ = 0;
  std::vector<std::int16_t> samples_;
  std::vector<float> buffer_;
};

}  // namespace engine::audio
