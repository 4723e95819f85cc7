/// Sound and music assets: parameters in content, clips made when they load.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset.hpp"
#include "engine/assets/reflect_fwd.hpp"
#include "engine/audio/clip.hpp"
#include "engine/audio/synth.hpp"
#include "engine/core/ref.hpp"

namespace engine::audio {

/// An effect: the synth's numbers plus how it plays. Content events may call `Play` on it.
class SoundAsset final : public Asset {
 public:
  SynthParams synth;
  float gain = 1;
  float pitchJitter = 0;  ///< each play's pitch varies by up to this many semitones
  int priority = 0;       ///< a full mixer steals lower priorities first

  /// Synthesises the clip; fields out of range are named in one error line each and the sound
  /// stays silent.
  void onLoad() override;
  /// The clip made at load (empty when the fields were bad).
  const std::shared_ptr<const Clip>& clip() const { return clip_; }

  /// Plays it once through the application's `Audio`.
  void Play();
  /// The same at `pitch` times the normal rate (combos climb with it).
  void PlayPitched(float pitch);

  static void reflect(TypeInfo<SoundAsset>& t);

 private:
  std::shared_ptr<const Clip> clip_;
};

/// A loop made from a pattern: tracks of notes, one token a step ("C4", "F#3", "Bb2"; "x" for the
/// instrument's own pitch; "-" holds the previous note a step longer; "." rests). Notes that ring
/// past the end wrap to the start, so the loop has no seam.
class MusicAsset final : public Asset {
 public:
  struct Track {
    Ref<SoundAsset> instrument;
    std::string notes;
    float gain = 1;
    static void reflect(TypeInfo<Track>& t);
  };
  float tempo = 120;  ///< beats per minute
  int stepsPerBeat = 4;
  std::vector<Track> tracks;
  float gain = 1;

  void onLoad() override;
  const std::shared_ptr<const Clip>& clip() const { return clip_; }

  static void reflect(TypeInfo<MusicAsset>& t);

 private:
  std::shared_ptr<const Clip> clip_;
};

/// The frequency of a note name ("A4" is 440 Hz); 0 for a token that is not one.
float noteFrequency(const std::string& token);

/// Renders a pattern; `problems` gets a line per bad token or field. Exposed for the tests.
std::shared_ptr<const Clip> renderMusic(const MusicAsset& music,
                                        std::vector<std::string>& problems);

}  // namespace engine::audio
