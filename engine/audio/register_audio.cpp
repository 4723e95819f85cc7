// The audio types that content files can name: what each reads from a file, the methods
// authored events may call, and the name it is registered under.
#include "engine/assets/reflect.hpp"
#include "engine/audio/sound_asset.hpp"

namespace engine::audio {
namespace {

// The synth's numbers sit at the top of a sound's file, beside how it plays.
template <class M>
void synthField(TypeInfo<SoundAsset>& t, const char* name, M SynthParams::*member) {
  // The lambda keeps the member pointer, so each name writes straight into the nested synth
  // struct. M is deduced from that pointer and picks the codec, which is why numbers and the Wave
  // enum can share this one helper.
  t.custom(name, [member](SoundAsset& s, const Json& j, ReadContext& ctx) {
    FieldCodec<M>::read(s.synth.*member, j, ctx);
  });
}

}  // namespace

// Every member of SynthParams has a line here; a new one needs its own before a file can set it.
// Nothing here checks ranges: onLoad does that through validate.
void SoundAsset::reflect(TypeInfo<SoundAsset>& t) {
  synthField(t, "wave", &SynthParams::wave);
  synthField(t, "frequency", &SynthParams::frequency);
  synthField(t, "slide", &SynthParams::slide);
  synthField(t, "slideAccel", &SynthParams::slideAccel);
  synthField(t, "minFrequency", &SynthParams::minFrequency);
  synthField(t, "vibratoDepth", &SynthParams::vibratoDepth);
  synthField(t, "vibratoRate", &SynthParams::vibratoRate);
  synthField(t, "duty", &SynthParams::duty);
  synthField(t, "dutySweep", &SynthParams::dutySweep);
  synthField(t, "attack", &SynthParams::attack);
  synthField(t, "sustain", &SynthParams::sustain);
  synthField(t, "punch", &SynthParams::punch);
  synthField(t, "decay", &SynthParams::decay);
  synthField(t, "noise", &SynthParams::noise);
  synthField(t, "lowpass", &SynthParams::lowpass);
  synthField(t, "lowpassSweep", &SynthParams::lowpassSweep);
  synthField(t, "highpass", &SynthParams::highpass);
  synthField(t, "distortion", &SynthParams::distortion);
  synthField(t, "arpTime", &SynthParams::arpTime);
  synthField(t, "arpSemitones", &SynthParams::arpSemitones);
  synthField(t, "repeat", &SynthParams::repeat);
  synthField(t, "volume", &SynthParams::volume);
  synthField(t, "seed", &SynthParams::seed);
  t.field("gain", &SoundAsset::gain)
      .field("pitchJitter", &SoundAsset::pitchJitter)
      .field("priority", &SoundAsset::priority)
      .method("Play", &SoundAsset::Play)
      .method<float>("PlayPitched", &SoundAsset::PlayPitched);
}

// Describes one element of MusicAsset's tracks. The notes stay plain text at this stage;
// renderMusic splits them into tokens and reports a track whose instrument is unset.
void MusicAsset::Track::reflect(TypeInfo<Track>& t) {
  t.field("instrument", &Track::instrument)
      .field("notes", &Track::notes)
      .field("gain", &Track::gain);
}

void MusicAsset::reflect(TypeInfo<MusicAsset>& t) {
  t.field("tempo", &MusicAsset::tempo)
      .field("stepsPerBeat", &MusicAsset::stepsPerBeat)
      .field("tracks", &MusicAsset::tracks)
      .field("gain", &MusicAsset::gain);
}

}  // namespace engine::audio

namespace engine {

// Content refers to these types by the strings given here, so renaming one breaks the files that
// use it. Track is not added, since it appears only inside a MusicAsset.
void registerAudioTypes(TypeRegistry& registry) {
  registry.add<engine::audio::SoundAsset>("SoundAsset");
  registry.add<engine::audio::MusicAsset>("MusicAsset");
}

}  // namespace engine
