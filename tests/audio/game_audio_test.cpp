// The game's side: the stored switches reach the buses, every button clicks, and of a scene's
// music players the one that matters plays.

#include <gtest/gtest.h>

#include "engine/audio/audio.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/widgets/button.hpp"
#include "game/audio/audio_components.hpp"

namespace project::audio {
namespace {

using engine::audio::Bus;

// Shared setup: one synthesised click, and two music assets that each play it as a single track,
// all loaded before a test body runs. A test then adds just the components it is about to its own
// scene.
class GameAudioTest : public ::testing::Test {
 protected:
  GameAudioTest() {
    engine::Log::setEcho(false);
    click.synth.sustain = 0.01f;
    click.onLoad();
    level.tracks.push_back({&click, "C4 . . .", 1});
    boss.tracks.push_back({&click, "C5 . . .", 1});
    level.onLoad();
    boss.onLoad();
  }
  ~GameAudioTest() override { engine::Log::setEcho(true); }

  engine::audio::Audio& audio() { return app.subsystem<engine::audio::Audio>(); }

  engine::Application app;
  // Initialised from app, so app has to stay declared above it.
  engine::Scene& scene = app.scenes().createScene("audio");
  common::variables::BoolVariable music, sound;
  engine::audio::SoundAsset click;
  engine::audio::MusicAsset level, boss;
};

TEST_F(GameAudioTest, TheSwitchesSetTheBusesAtOnceAndOnEveryChange) {
  // The switches start at opposite values so that a swap of the two buses would show up as 1 and 0
  // instead of 0 and 1.
  music.SetValue(false);
  sound.SetValue(true);
  auto& game = scene.createObject("audio").addComponent<GameAudio>();
  game.musicEnabled = &music;
  game.soundEnabled = &sound;
  // Called by hand before any step, so the volumes are checked without a frame having passed.
  game.apply();
  EXPECT_EQ(audio().volume(Bus::Music), 0);
  EXPECT_EQ(audio().volume(Bus::Effects), 1);
  app.step(0.02);
  // No step follows these writes: the buses must change inside SetValue itself.
  music.SetValue(true);
  sound.SetValue(false);
  EXPECT_EQ(audio().volume(Bus::Music), 1);
  EXPECT_EQ(audio().volume(Bus::Effects), 0);
  app.destroy(game.sceneObject());
  app.step(0.02);
  music.SetValue(false);  // nobody listens any more
  EXPECT_EQ(audio().volume(Bus::Music), 1);
}

TEST_F(GameAudioTest, EveryButtonClicksWhileTheGameAudioLives) {
  auto& game = scene.createObject("audio").addComponent<GameAudio>();
  game.buttonSound = &click;
  // The button has no reference to the click sound; it is named by the game audio alone.
  auto& button = scene.createObject("button").addComponent<engine::widgets::Button>();
  app.step(0.02);
  button.click();
  ASSERT_EQ(audio().played().size(), 1u);
  app.destroy(game.sceneObject());
  app.step(0.1);
  button.click();
  // played() still holds the first click, so a count of 1 means the second click added nothing.
  EXPECT_EQ(audio().played().size(), 1u);
}

TEST_F(GameAudioTest, TheHighestMusicPlayerOfASceneWinsWhicheverStartsFirst) {
  for (bool bossFirst : {true, false}) {
    engine::Scene& s = app.scenes().createScene(bossFirst ? "boss first" : "level first");
    auto add = [&](engine::audio::MusicAsset& m, int priority) {
      auto& p = s.createObject("music").addComponent<MusicPlayer>();
      p.music = &m;
      p.priority = priority;
    };
    if (bossFirst) add(boss, 1);
    add(level, 0);
    if (!bossFirst) add(boss, 1);
    app.step(0.02);
    EXPECT_EQ(audio().music(), &boss) << (bossFirst ? "boss first" : "level first");
    // Clears the boss music, so that the second round cannot pass on what the first one left
    // playing.
    audio().playMusic(nullptr);
  }
}

}  // namespace
}  // namespace project::audio
