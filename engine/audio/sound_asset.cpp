/*
 * Turns loaded parameters into clips and reports what is wrong with them. A sound checks its
 * fields and synthesises once at load; playing it later only hands the asset to the Audio
 * subsystem. Music parses each track's text into notes, synthesises every note from its
 * instrument's parameters and sums them into one looping buffer. Problems are collected as text
 * and logged together, and any problem leaves an empty clip rather than a null one.
 */
#include "engine/audio/sound_asset.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>

#include "engine/assets/asset_database.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"

namespace engine::audio {
namespace {

// Named as the other content errors name their files ("content/assets/audio/kill.json").
void reportAll(const Asset& asset, const std::vector<std::string>& problems) {
  if (problems.empty()) return;
  std::string file = asset.path().empty() ? std::string("sound") : asset.path() + ".json";
  if (Application* app = Application::currentOrNull(); app && !asset.path().empty()) {
    const AssetDatabase& assets = app->subsystem<AssetDatabase>();
    file = assets.displayName(assets.contentDir() + "/" + file);
  }
  for (const std::string& p : problems) Log::error(file + ": " + p);
}

}  // namespace

void SoundAsset::onLoad() {
  std::vector<std::string> problems = validate(synth);
  // Written as a negated range so that NaN, which fails every comparison, is reported too.
  if (!(gain >= 0 && gain <= 4))
    problems.push_back("gain: must be 0..4, is " + std::to_string(gain));
  if (!(pitchJitter >= 0 && pitchJitter <= 12))
    problems.push_back("pitchJitter: must be 0..12 semitones, is " + std::to_string(pitchJitter));
  reportAll(*this, problems);
  auto clip = std::make_shared<Clip>();
  if (problems.empty()) clip->samples = synthesize(synth);
  clip_ = std::move(clip);
}

void SoundAsset::Play() {
  PlayPitched(1);
}

void SoundAsset::PlayPitched(float pitch) {
  // Without a live application this does nothing. A pitch that is zero, negative or not finite
  // falls back to the normal rate.
  if (Application* app = Application::currentOrNull())
    app->subsystem<Audio>().play(*this, std::isfinite(pitch) && pitch > 0 ? pitch : 1.f);
}

float noteFrequency(const std::string& token) {
  static constexpr int kSemis[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  if (token.size() < 2) return 0;
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(token[0])));
  if (letter < 'A' || letter > 'G') return 0;
  int semis = kSemis[letter - 'A'];
  std::size_t i = 1;
  if (token[i] == '#')
    ++semis, ++i;
  else if (token[i] == 'b')
    --semis, ++i;
  // Exactly one digit must be left, so "C10", "C" and "Bb" are all refused; the length test comes
  // first and keeps the index inside the token.
  if (i + 1 != token.size() || !std::isdigit(static_cast<unsigned char>(token[i]))) return 0;
  const int octave = token[i] - '0';
  // Counts semitones from A4, which sits 9 above C4. C4 gives 0 - 9 = -9, so 440 * 2^(-9/12),
  // about 261.6 Hz.
  const int fromA4 = (octave - 4) * 12 + semis - 9;
  return 440.f * std::exp2(static_cast<float>(fromA4) / 12.f);
}

std::shared_ptr<const Clip> renderMusic(const MusicAsset& music,
                                        std::vector<std::string>& problems) {
  auto clip = std::make_shared<Clip>();
  clip->loop = true;
  if (!(music.tempo >= 20 && music.tempo <= 400))
    problems.push_back("tempo: must be 20..400 beats a minute, is " + std::to_string(music.tempo));
  if (music.stepsPerBeat < 1 || music.stepsPerBeat > 16)
    problems.push_back("stepsPerBeat: must be 1..16, is " + std::to_string(music.stepsPerBeat));
  if (!problems.empty()) return clip;
  // At tempo 120 with 4 steps per beat a step lasts 60 / 120 / 4 = 0.125 s.
  const double stepSeconds = 60.0 / music.tempo / music.stepsPerBeat;
  struct Note {
    std::size_t step;
    int length;
    float frequency;  // 0: the instrument's own
  };
  std::vector<std::vector<Note>> notes(music.tracks.size());
  std::size_t steps = 0;
  for (std::size_t t = 0; t < music.tracks.size(); ++t) {
    const MusicAsset::Track& track = music.tracks[t];
    const std::string where = "tracks[" + std::to_string(t) + "]";
    if (!track.instrument) {
      problems.push_back(where + ".instrument: names no sound");
      continue;
    }
    std::istringstream in(track.notes);
    std::string token;
    std::size_t step = 0;
    for (; in >> token; ++step) {
      if (token == ".") continue;
      if (token == "-") {
        // A hold counts only when the last note ends right at this step. In "C4 - . -" the first
        // hold makes the note 2 steps long; the second, at step 3, finds it ended at 2 and acts as
        // a rest.
        if (!notes[t].empty() && notes[t].back().step + notes[t].back().length == step)
          ++notes[t].back().length;
        continue;
      }
      const float f = token == "x" ? 0 : noteFrequency(token);
      if (token != "x" && f == 0) {
        problems.push_back(where + ".notes: \"" + token + "\" at step " + std::to_string(step) +
                           " is not a note (C4, F#3, Bb2), x, - or .");
        continue;
      }
      notes[t].push_back({step, 1, f});
    }
    // The longest track sets the loop's length; shorter ones are silent for the remainder and do
    // not repeat.
    steps = std::max(steps, step);
  }
  if (steps == 0 && problems.empty()) problems.push_back("tracks: no steps");
  if (!problems.empty()) return clip;
  const auto length = static_cast<std::size_t>(std::llround(steps * stepSeconds * kSampleRate));
  clip->samples.assign(length, 0.f);
  for (std::size_t t = 0; t < music.tracks.size(); ++t) {
    const SoundAsset& inst = *music.tracks[t].instrument;
    for (const Note& n : notes[t]) {
      SynthParams p = inst.synth;
      if (n.frequency > 0) p.frequency = n.frequency;
      // The instrument's own sustain covers the first step, and each held step adds one more
      // step's time. Attack and decay keep their length.
      p.sustain += static_cast<float>((n.length - 1) * stepSeconds);
      const std::vector<float> pcm = synthesize(p);
      // Rounded from the step's absolute time, so rounding errors do not add up along the loop.
      const auto start = static_cast<std::size_t>(std::llround(n.step * stepSeconds * kSampleRate));
      const float g = music.tracks[t].gain * inst.gain;
      for (std::size_t i = 0; i < pcm.size(); ++i)
        clip->samples[(start + i) % length] += pcm[i] * g;  // the tail rings into the next turn
    }
  }
  return clip;
}

void MusicAsset::onLoad() {
  std::vector<std::string> problems;
  // Reads the instruments' parameters and gains, not their clips, so it does not matter whether
  // they have synthesised theirs yet.
  clip_ = renderMusic(*this, problems);
  reportAll(*this, problems);
}

}  // namespace engine::audio
