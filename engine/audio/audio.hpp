/// The audio service: plays sounds and music through the mixer into the installed device, keeps
/// the clips alive while the mixer may read them, and records what it played.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/device.hpp"
#include "engine/audio/mixer.hpp"
#include "engine/core/subsystem.hpp"

namespace engine::audio {

class SoundAsset;
class MusicAsset;

/// One sound or music start that was asked for.
struct Played {
  std::string name;  ///< the asset's name ("kill"); music starts as "music:NAME"
  double time = 0;   ///< unscaled seconds since start (`Time::unscaledTime`), as a capture counts
  float pitch = 1;
};

/// Created on first use through `app.subsystem<Audio>()`, with a null device until the program
/// installs one (`setDevice`). Sounds follow the game clock: hit stop and slow motion slow and
/// lower them; music runs on real time and ducks while the game runs slow. Main thread only.
class Audio final : public Subsystem {
 public:
  static constexpr SubsystemOrder kOrder = SubsystemOrder::Audio;
  static constexpr std::size_t kMaxRecorded = 512;

  explicit Audio(Application& app);
  ~Audio() override;

  /// Stops the old device and starts `device`; a device that cannot start leaves a null one.
  void setDevice(std::unique_ptr<AudioDevice> device);
  AudioDevice& device() { return *device_; }

  /// Plays `sound` once. The same sound again within `kRestartGap` is one sound, not a louder
  /// one (a pack of enemies spawning together pops once).
  void play(const SoundAsset& sound, float pitch = 1);
  static constexpr double kRestartGap = 0.04;
  /// Loops `music` from its start, fading out what played; the same music again goes on
  /// playing; null stops the music.
  void playMusic(const MusicAsset* music);
  const MusicAsset* music() const { return music_; }

  /// 0..1 per bus (heard as the square, so that the middle sounds like half).
  void setVolume(Bus bus, float volume);
  float volume(Bus bus) const { return volume_[static_cast<int>(bus)]; }
  /// While in the background everything is silent.
  void setBackground(bool background);
  bool background() const { return background_; }

  const std::vector<Played>& played() const { return played_; }
  void clearPlayed() { played_.clear(); }

  Mixer& mixer() { return *mixer_; }

  /// Each frame: the clock's rate reaches the effects, real time reaches the device.
  void onTweens(float dt, float unscaledDt) override;
  void onBackground(bool away) override { setBackground(away); }

 private:
  void retain(const std::shared_ptr<const Clip>& clip);
  void record(std::string name, float pitch);

  std::unique_ptr<Mixer> mixer_;
  std::unique_ptr<AudioDevice> device_;
  std::vector<std::shared_ptr<const Clip>> retained_;
  std::unordered_map<const Clip*, double> lastStart_;  ///< every clip played, by its last start
  std::vector<Played> played_;
  const MusicAsset* music_ = nullptr;
  float volume_[2] = {1, 1};
  bool background_ = false;
  std::uint32_t jitter_ = 0x9e3779b9u;
};

}  // namespace engine::audio
