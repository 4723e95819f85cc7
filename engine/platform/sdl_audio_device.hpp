/// The speakers, through SDL's audio device: its thread pulls from the mixer.
#pragma once

#include <cstdint>

#include "engine/audio/device.hpp"

namespace engine::platform {

/// Opens the default output as 48 kHz float stereo (SDL converts if the hardware differs). The
/// callback only renders the mixer, which takes its commands from a lock-free queue.
class SdlAudioDevice final : public audio::AudioDevice {
 public:
  SdlAudioDevice() = default;
  ~SdlAudioDevice() override;
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  /// False (after an info line) when there is no audio output; the game then runs silent.
  bool start(audio::Mixer& mixer) override;
  void stop() override;

 private:
  std::uint32_t device_ = 0;
  bool ownsSubsystem_ = false;
};

}  // namespace engine::platform
