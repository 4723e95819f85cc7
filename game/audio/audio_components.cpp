/*
 * Connects scene components to the audio subsystem: sources play single sounds, music players
 * settle whose track plays, and GameAudio turns two stored switches into bus volumes and plays the
 * button click. GameAudio subscribes in onStart and removes the same tokens in onDestroy, because
 * its handlers capture this.
 */
#include "game/audio/audio_components.hpp"

#include "engine/audio/audio.hpp"
#include "engine/core/application.hpp"
#include "engine/core/scene.hpp"
#include "engine/widgets/button.hpp"

namespace project::audio {

void AudioSource::onStart() {
  if (playOnStart) Play();
}

void AudioSource::Play() {
  PlayPitched(1);
}

void AudioSource::PlayPitched(float pitchMul) {
  if (sound && isActiveAndEnabled())
    app().subsystem<engine::audio::Audio>().play(*sound, pitch * pitchMul);
}

void MusicPlayer::onStart() {
  // A player gives way just to a strictly higher priority: with 5 and 1 in the scene, the 1
  // returns and the 5 plays.
  for (const MusicPlayer* other : scene().findObjectsOfType<MusicPlayer>())
    if (other != this && other->priority > priority) return;
  app().subsystem<engine::audio::Audio>().playMusic(music.get());
}

void GameAudio::onCreate() {
  apply();
}

void GameAudio::onStart() {
  if (musicEnabled)
    musicToken_ =
        musicEnabled->EventValueChanged.add([this](const bool&, const bool&) { apply(); });
  if (soundEnabled)
    soundToken_ =
        soundEnabled->EventValueChanged.add([this](const bool&, const bool&) { apply(); });
  clickToken_ = engine::widgets::Button::anyClick().add([this](engine::widgets::Button&) {
    if (buttonSound) app().subsystem<engine::audio::Audio>().play(*buttonSound);
  });
  // Applied again once subscribed, to pick up a switch changed between onCreate and now.
  apply();
}

void GameAudio::onDestroy() {
  if (musicEnabled) musicEnabled->EventValueChanged.remove(musicToken_);
  if (soundEnabled) soundEnabled->EventValueChanged.remove(soundToken_);
  engine::widgets::Button::anyClick().remove(clickToken_);
}

void GameAudio::apply() {
  auto& audio = app().subsystem<engine::audio::Audio>();
  // A switch that is not set counts as on, giving volume 1.
  audio.setVolume(engine::audio::Bus::Music, !musicEnabled || musicEnabled->Value() ? 1.f : 0.f);
  audio.setVolume(engine::audio::Bus::Effects, !soundEnabled || soundEnabled->Value() ? 1.f : 0.f);
}

}  // namespace project::audio
