// Sound and music assets read from content, and the audio service between them and a device:
// errors that name the file and field, loops whose tails wrap, the switches, and the WAV capture.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset_database.hpp"
#include "engine/audio/audio.hpp"
#include "engine/audio/sound_asset.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "support/temp_dir.hpp"

namespace engine::audio {
namespace {

// Fixture shared by the tests below. Each test gets its own temporary content, a headless
// application reading it, and a device that keeps the mixed samples in memory. A test loads an
// asset, plays it, steps the application so that time passes, then measures what the capture
// received.
class AudioService : public ::testing::Test {
 protected:
  AudioService() {
    // The echo switch belongs to the whole process, so the destructor turns it back on for tests
    // that run later.
    Log::setEcho(false);
    content.write("assets/audio/blip.json",
                  R"({"type": "SoundAsset", "wave": "Sine", "frequency": 880, "attack": 0,
                      "sustain": 0.02, "decay": 0.02, "volume": 0.5})");
    content.write("assets/audio/tone.json",
                  R"({"type": "SoundAsset", "wave": "Sine", "frequency": 220, "attack": 0.001,
                      "sustain": 0.05, "decay": 0.2, "volume": 0.5})");
    config.contentDir = content.dir();
    config.dataDir = content.dataDir();
    config.headless = true;
    app = std::make_unique<Application>(config);
    auto device = std::make_unique<CaptureDevice>();
    // The raw pointer has to be taken before the move below, which hands ownership to the audio
    // service and leaves `device` null.
    capture = device.get();
    audio().setDevice(std::move(device));
  }
  ~AudioService() override { Log::setEcho(true); }

  Audio& audio() { return app->subsystem<Audio>(); }
  template <class T>
  T* load(const std::string& name) {
    return app->subsystem<AssetDatabase>().load<T>("assets/audio/" + name);
  }
  // Loudest sample of the capture from `from` seconds on.
  float peakFrom(double from) const {
    float p = 0;
    const auto& s = capture->samples();
    // Samples are interleaved stereo, so the frame index is truncated first and then doubled,
    // which keeps the start on a whole frame: 0.45 s is frame 21600, sample 43200. A start past
    // the end gives 0.
    for (std::size_t i = static_cast<std::size_t>(from * kSampleRate) * 2; i < s.size(); ++i)
      p = std::max(p, std::abs(s[i] / 32767.f));
    return p;
  }

  // Declared before `app`, so it is destroyed after it and the directories outlast the application
  // using them.
  testsupport::TempContent content{"audio"};
  ApplicationConfig config;
  std::unique_ptr<Application> app;
  CaptureDevice* capture = nullptr;
};

TEST_F(AudioService, ABadFieldIsNamedWithItsFileAndTheSoundStaysSilent) {
  struct Case {
    const char* name;
    const char* json;
    // Start of the message expected right after the file name. Steps count from 0, so in "C4 . H2"
    // the bad note is step 2.
    const char* field;
  } cases[] = {
      {"s1", R"({"type": "SoundAsset", "decay": -1})", "decay: must be"},
      {"s2", R"({"type": "SoundAsset", "gain": 9})", "gain: must be"},
      {"m1",
       R"({"type": "MusicAsset", "tracks": [{"instrument": "assets/audio/blip", "notes": "C4 . H2"}]})",
       "tracks[0].notes: \"H2\" at step 2"},
      {"m2", R"({"type": "MusicAsset", "tempo": 0, "tracks": []})", "tempo: must be"},
      {"m3", R"({"type": "MusicAsset", "tracks": [{"notes": "C4"}]})", "tracks[0].instrument"},
  };
  for (const Case& c : cases) {
    content.write(std::string("assets/audio/") + c.name + ".json", c.json);
    // A fresh capture per case, so the count of one error below covers this file alone.
    LogCapture log;
    Asset* asset = app->subsystem<AssetDatabase>().load(std::string("assets/audio/") + c.name);
    // A bad field still yields an asset object; the fault shows up in the log instead.
    ASSERT_NE(asset, nullptr) << c.name;
    ASSERT_EQ(log.errors().size(), 1u) << c.name;
    EXPECT_NE(log.errors()[0].find(std::string("assets/audio/") + c.name + ".json: " + c.field),
              std::string::npos)
        << log.errors()[0];
    if (auto* sound = dynamic_cast<SoundAsset*>(asset)) {
      audio().play(*sound);
      EXPECT_TRUE(audio().played().empty()) << "a broken sound plays nothing";
    }
  }
}

TEST_F(AudioService, MusicLoopsWithTheTailOfItsLastNoteRingingIntoTheFirstStep) {
  // At tempo 120 a beat lasts 0.5 s and a step 0.125 s, so four steps make 0.5 s, or 24000
  // samples.
  content.write("assets/audio/loop.json",
                R"({"type": "MusicAsset", "tempo": 120, "stepsPerBeat": 4,
                    "tracks": [{"instrument": "assets/audio/tone", "notes": ". . . A3"}]})");
  auto* music = load<MusicAsset>("loop");
  ASSERT_NE(music, nullptr);
  const Clip& clip = *music->clip();
  EXPECT_TRUE(clip.loop);
  ASSERT_EQ(clip.samples.size(), 24000u) << "four steps of an eighth of a second";
  // The note starts at step 3 and rings 0.25 s: its last 0.125 s is heard from the start.
  float head = 0, quiet = 0;
  for (std::size_t i = 0; i < 4800; ++i) head = std::max(head, std::abs(clip.samples[i]));
  // The note starts at sample 18000 and its wrapped tail ends near 6048, so this stretch between
  // them must be exactly zero.
  for (std::size_t i = 13000; i < 18000; ++i) quiet = std::max(quiet, std::abs(clip.samples[i]));
  EXPECT_GT(head, 0.05f);
  EXPECT_EQ(quiet, 0.f);
  EXPECT_NEAR(noteFrequency("A4"), 440, 1e-3);
  EXPECT_NEAR(noteFrequency("C#5"), 554.365, 1e-2);
  EXPECT_NEAR(noteFrequency("Bb2"), 116.541, 1e-2);
  // No letter, no octave, an unknown letter, a character too many and a bad octave each give
  // exactly 0.
  for (const char* bad : {"", "A", "H4", "A44", "Ax"}) EXPECT_EQ(noteFrequency(bad), 0) << bad;
}

TEST_F(AudioService, SwitchesBackgroundAndRestartsShapeWhatIsHeard) {
  auto* blip = load<SoundAsset>("blip");
  ASSERT_NE(blip, nullptr);
  const auto frame = [&] { app->step(1.0 / 60); };
  struct Case {
    float effects;
    bool background;
    bool heard;
  } cases[] = {{1, false, true}, {0, false, false}, {1, true, false}};
  for (const Case& c : cases) {
    audio().setVolume(Bus::Effects, c.effects);
    audio().setBackground(c.background);
    for (int i = 0; i < 10; ++i) frame();  // the levels glide there
    // Taken after the glide, so neither the level change nor the blip of the case before is
    // measured.
    const double start = static_cast<double>(capture->samples().size()) / 2 / kSampleRate;
    audio().play(*blip);
    // Six frames are 0.1 s, enough for the whole 0.04 s blip.
    for (int i = 0; i < 6; ++i) frame();
    EXPECT_EQ(peakFrom(start) > 0.1f, c.heard)
        << "effects " << c.effects << " background " << c.background;
  }
  audio().setVolume(Bus::Effects, 1);
  audio().setBackground(false);
  audio().clearPlayed();
  audio().play(*blip);
  audio().play(*blip);  // the same instant: one sound
  for (int i = 0; i < 3; ++i) frame();
  audio().play(*blip);
  // Three plays leave two entries: the simultaneous pair counts once, and the one three frames
  // later counts again.
  ASSERT_EQ(audio().played().size(), 2u);
  EXPECT_EQ(audio().played()[0].name, "blip");
}

TEST_F(AudioService, TheCaptureIsAWavOfTheRunsRealTime) {
  auto* blip = load<SoundAsset>("blip");
  ASSERT_NE(blip, nullptr);
  for (int i = 0; i < 30; ++i) app->step(1.0 / 60);
  audio().play(*blip);
  for (int i = 0; i < 30; ++i) app->step(1.0 / 60);
  EXPECT_EQ(capture->samples().size(), 48000u * 2) << "one second, stereo";
  // Silence up to the play, the blip right after it.
  EXPECT_EQ(peakFrom(0.6), 0);
  // `peakFrom` runs to the end of the capture. The blip sounds from 0.5 to 0.54 s, so a start at
  // 0.45 includes it and one at 0.6 does not.
  EXPECT_GT(peakFrom(0.45), 0.3f);
  const testsupport::TempDir dir("wav");
  std::string error;
  ASSERT_TRUE(capture->writeWav((dir / "run.wav").string(), error)) << error;
  std::ifstream in(dir / "run.wav", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A 44-byte header, then 4 bytes a frame: two channels of 16-bit samples.
  ASSERT_EQ(bytes.size(), 44u + 48000u * 4);
  EXPECT_EQ(bytes.substr(0, 4), "RIFF");
  EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(bytes.substr(36, 4), "data");
  // The parent directories do not exist, so the write must return false and fill in `error`.
  EXPECT_FALSE(capture->writeWav((dir / "no" / "such" / "dir.wav").string(), error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace engine::audio
