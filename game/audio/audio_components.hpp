/// The game's side of sound: sources on objects, music per screen, and the player's settings.
#pragma once

#include "engine/assets/reflect_fwd.hpp"
#include "engine/audio/sound_asset.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/ref.hpp"
#include "game/variables/bool_variable.hpp"

namespace project::audio {

/// Plays a sound for its object: when it starts (`playOnStart`), or when content calls `Play`.
class AudioSource final : public engine::Component {
 public:
  engine::Ref<engine::audio::SoundAsset> sound;
  bool playOnStart = false;
  float pitch = 1;

  void onStart() override;
  void Play();
  void PlayPitched(float pitchMul);

  static void reflect(engine::TypeInfo<AudioSource>& t);
};

/// Loops its music while its scene is on screen. Of several in one scene the highest `priority`
/// plays (a boss's over the level's), whichever starts first.
class MusicPlayer final : public engine::Component {
 public:
  engine::Ref<engine::audio::MusicAsset> music;
  int priority = 0;

  void onStart() override;

  static void reflect(engine::TypeInfo<MusicPlayer>& t);
};

/// In the persistent scene: applies the stored music and sound switches to the mixer (and
/// again whenever they change), and clicks for every button pressed.
class GameAudio final : public engine::Component {
 public:
  engine::Ref<common::variables::BoolVariable> musicEnabled;
  engine::Ref<common::variables::BoolVariable> soundEnabled;
  engine::Ref<engine::audio::SoundAsset> buttonSound;

  /// The switches apply at once; their changes and the clicks are followed from the first frame.
  void onCreate() override;
  void onStart() override;
  void onDestroy() override;
  void apply();

  static void reflect(engine::TypeInfo<GameAudio>& t);

 private:
  engine::EventToken musicToken_, soundToken_, clickToken_;
};

}  // namespace project::audio
