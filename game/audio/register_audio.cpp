// The game's sound types that content files can name.
#include "engine/assets/reflect.hpp"
#include "game/audio/audio_components.hpp"
#include "game/game_types.hpp"

namespace project::audio {

// Lists the fields content may set and the two methods it may call by name; the template argument
// of PlayPitched is its parameter type.
void AudioSource::reflect(engine::TypeInfo<AudioSource>& t) {
  t.field("sound", &AudioSource::sound)
      .field("playOnStart", &AudioSource::playOnStart)
      .field("pitch", &AudioSource::pitch)
      .method("Play", &AudioSource::Play)
      .method<float>("PlayPitched", &AudioSource::PlayPitched);
}

void MusicPlayer::reflect(engine::TypeInfo<MusicPlayer>& t) {
  t.field("music", &MusicPlayer::music).field("priority", &MusicPlayer::priority);
}

// The event tokens are left out: they belong to subscriptions made at run time, not to content.
void GameAudio::reflect(engine::TypeInfo<GameAudio>& t) {
  t.field("musicEnabled", &GameAudio::musicEnabled)
      .field("soundEnabled", &GameAudio::soundEnabled)
      .field("buttonSound", &GameAudio::buttonSound);
}

}  // namespace project::audio

// Ties each name to its class. Content refers to the string, so changing one would leave files
// that use the old name without their type.
void project::registerAudioTypes(engine::TypeRegistry& registry) {
  registry.add<project::audio::AudioSource>("AudioSource");
  registry.add<project::audio::MusicPlayer>("MusicPlayer");
  registry.add<project::audio::GameAudio>("GameAudio");
}
