/*
 * Turns requests for sounds and music into mixer commands and steers the mixer's gains and rates,
 * while the installed device consumes its output. A started clip is first retained, then sent to
 * the mixer, then recorded under its asset's name. Each frame onTweens() passes on the game
 * clock's rate before it advances the device by real time.
 */
#include "engine/audio/audio.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/audio/sound_asset.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"

namespace engine::audio {
namespace {

std::string nameOf(const Asset& asset) {
  const std::string& path = asset.path();
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

Audio::Audio(Application& app) : Subsystem(app), mixer_(std::make_unique<Mixer>()) {
  device_ = std::make_unique<NullDevice>();
  device_->start(*mixer_);
}

Audio::~Audio() {
  // Stopped here because the members go in reverse order: the retained clips would be freed before
  // the device that may still be playing them.
  device_->stop();
}

void Audio::setDevice(std::unique_ptr<AudioDevice> device) {
  // The old device lets go of the mixer before the new one starts on it.
  device_->stop();
  device_ = device ? std::move(device) : std::make_unique<NullDevice>();
  if (!device_->start(*mixer_)) {
    device_ = std::make_unique<NullDevice>();
    device_->start(*mixer_);
  }
}

void Audio::retain(const std::shared_ptr<const Clip>& clip) {
  // The render thread reads clips by plain pointer: each one played stays alive with us (a
  // reloaded asset makes a new clip; the old may still be sounding).
  if (lastStart_.emplace(clip.get(), -1.0).second) retained_.push_back(clip);
}

void Audio::record(std::string name, float pitch) {
  if (played_.size() >= kMaxRecorded) played_.erase(played_.begin());
  const double now = app().time().unscaledTime();
  char line[160];
  std::snprintf(line, sizeof line, "sound %s at %.3f s (pitch %.2f)", name.c_str(), now, pitch);
  Log::debug(line);
  played_.push_back({std::move(name), now, pitch});
}

void Audio::play(const SoundAsset& sound, float pitch) {
  const std::shared_ptr<const Clip>& clip = sound.clip();
  if (!clip || clip->samples.empty()) return;
  if (sound.pitchJitter > 0) {
    // The top 24 bits give u in [-1, 1), and the jitter counts in semitones: with pitchJitter 2, u
    // = -1 multiplies the pitch by 2^(-1/6), about 0.89.
    jitter_ = jitter_ * 1664525u + 1013904223u;
    const float u = static_cast<float>(jitter_ >> 8) / 16777216.f * 2 - 1;
    pitch *= std::exp2(u * sound.pitchJitter / 12);
  }
  // Must come before the lookup below, which would otherwise insert the clip itself and keep
  // retain() from storing it. A new clip starts at -1, meaning not yet played.
  retain(clip);
  const double now = app().time().unscaledTime();
  double& last = lastStart_[clip.get()];
  // A refused start leaves the old time in place: after one at 1.00 s, 1.03 s is dropped but 1.05
  // s plays.
  if (last >= 0 && now - last < kRestartGap) return;
  last = now;
  PlayCommand c;
  c.clip = clip.get();
  c.gain = sound.gain;
  c.pitch = pitch;
  c.priority = sound.priority;
  if (!mixer_->play(c))
    Log::debug("audio: the command queue is full; " + nameOf(sound) + " dropped");
  record(nameOf(sound), pitch);
}

void Audio::playMusic(const MusicAsset* music) {
  if (music == music_) return;
  // Set even when the clip turns out missing or empty, so asking for the same music again does
  // nothing.
  music_ = music;
  mixer_->stopBus(Bus::Music);
  if (!music || !music->clip() || music->clip()->samples.empty()) return;
  retain(music->clip());
  PlayCommand c;
  c.clip = music->clip().get();
  c.bus = Bus::Music;
  c.gain = music->gain;
  c.priority = 1000;  // never stolen by effects
  mixer_->play(c);
  record("music:" + nameOf(*music), 1);
}

void Audio::setVolume(Bus bus, float volume) {
  // NaN would pass through clamp, so non-finite values become full volume. The stored value stays
  // linear; 0.5 reaches the mixer as 0.25.
  volume = std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : 1.f;
  volume_[static_cast<int>(bus)] = volume;
  mixer_->setBusGain(bus, volume * volume);
}

void Audio::setBackground(bool background) {
  background_ = background;
  mixer_->setMasterGain(background ? 0.f : 1.f);
}

void Audio::onTweens(float /*dt*/, float unscaledDt) {
  const float scale = app().time().timeScale();
  mixer_->setEffectsRate(scale);
  // Slow motion (not the instant of a hit stop) pulls the music down under the effects.
  mixer_->setMusicDuck(scale > 0 && scale < 0.95f ? 0.45f : 1.f);
  device_->advance(unscaledDt);
}

}  // namespace engine::audio
