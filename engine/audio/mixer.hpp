/// The mixer: a fixed set of voices on two buses, summed through a limiter into stereo floats.
/// The game thread sends it commands through a lock-free single-producer queue; the thread that
/// renders (the device's, or the main thread for a capture) owns every voice. Rendering never
/// allocates, never locks and never waits.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "engine/audio/clip.hpp"

namespace engine::audio {

enum class Bus : std::uint8_t { Effects = 0, Music = 1 };

struct PlayCommand {
  const Clip* clip = nullptr;  ///< must outlive the mixer's use of it (see `Audio`)
  Bus bus = Bus::Effects;
  float gain = 1;
  float pan = 0;     ///< -1 left .. 1 right
  float pitch = 1;   ///< playback rate; the effects bus also follows `setEffectsRate`
  int priority = 0;  ///< a full mixer steals the lowest, oldest voice at or below this
};

class Mixer {
 public:
  static constexpr std::size_t kVoices = 32;
  static constexpr std::size_t kQueueSize = 256;
  /// The limiter's ceiling: the mix never leaves -kCeiling..kCeiling.
  static constexpr float kCeiling = 0.9f;

  /// Game thread. False when the queue is full (the command is dropped).
  bool play(const PlayCommand& command);
  /// Game thread: fades out every voice of `bus` over a few milliseconds.
  bool stopBus(Bus bus);

  /// Any thread: levels read by the renderer at its next block.
  void setBusGain(Bus bus, float gain) { busGain_[static_cast<int>(bus)].store(gain); }
  void setMasterGain(float gain) { masterGain_.store(gain); }
  /// The game clock's rate for effects (hit stop, slow motion); clamped to 0.25..2.
  void setEffectsRate(float rate) { effectsRate_.store(rate); }
  /// The music's extra gain (ducking), reached smoothly.
  void setMusicDuck(float gain) { musicDuck_.store(gain); }

  /// Render thread: mixes `frames` stereo frames into `out` (interleaved left, right).
  void render(float* out, std::size_t frames);
  /// Render thread: advances the voices by `frames` without mixing them (a null device).
  void skip(std::size_t frames);

  /// Render thread (or a test between renders): the voices playing.
  struct VoiceState {
    const Clip* clip = nullptr;
    Bus bus = Bus::Effects;
    int priority = 0;
    double position = 0;
  };
  std::size_t activeVoices() const;
  VoiceState voice(std::size_t index) const;
  /// The limiter's gain after the last block (1 when it is not working).
  float limiterGain() const { return limiter_; }

 private:
  enum class Kind : std::uint8_t { Play, StopBus };
  struct Command {
    Kind kind = Kind::Play;
    PlayCommand play;
  };
  struct Voice {
    const Clip* clip = nullptr;
    Bus bus = Bus::Effects;
    int priority = 0;
    std::uint64_t started = 0;
    double position = 0;
    float left = 0, right = 0;  ///< gain with pan
    float pitch = 1;
    float fade = 1;  ///< 1 while playing, falling to 0 once stopped
    bool stopping = false;
  };
  static constexpr std::size_t kBlock = 256;

  bool push(const Command& c);
  void drain();
  void start(const PlayCommand& c);
  /// Mixes (or, with `mix` null, only advances) up to kBlock frames.
  void block(float* mix, std::size_t frames);

  std::array<Command, kQueueSize> queue_{};
  std::atomic<std::size_t> head_{0};  ///< next to write (game thread)
  std::atomic<std::size_t> tail_{0};  ///< next to read (render thread)

  std::atomic<float> busGain_[2] = {1.f, 1.f};
  std::atomic<float> masterGain_{1.f};
  std::atomic<float> effectsRate_{1.f};
  std::atomic<float> musicDuck_{1.f};

  std::array<Voice, kVoices> voices_{};
  std::uint64_t started_ = 0;
  float limiter_ = 1;
  float master_ = 1, bus_[2] = {1, 1}, duck_ = 1;  ///< smoothed levels
  std::array<float, kBlock * 2> scratch_{};
};

}  // namespace engine::audio
