/// Sounds raised from code by name: `cue("kill", pitch)` plays content/assets/audio/kill.json.
/// Content decides what each cue sounds like (or that it is silent: a missing file is logged
/// once and then ignored).
#pragma once

#include <string_view>

namespace project::audio {

void cue(std::string_view name, float pitch = 1);

/// The pitch of the `combo`th hit in a row: a semitone higher each, up to an octave.
float comboPitch(int combo);

}  // namespace project::audio
