/*
 * Connects SDL's audio thread to the mixer: start opens a device whose callback asks the mixer for
 * samples, and stop closes it again. The mixer is kept by address, so it must stay alive until
 * stop has returned.
 */
#include "engine/platform/sdl_audio_device.hpp"

#include <SDL2/SDL.h>

#include <string>

#include "engine/audio/mixer.hpp"
#include "engine/core/log.hpp"

namespace engine::platform {
namespace {

// Runs on SDL's audio thread. One frame is two floats, so a buffer of 4096 bytes asks for 512
// frames.
void pull(void* user, Uint8* stream, int bytes) {
  auto* mixer = static_cast<audio::Mixer*>(user);
  mixer->render(reinterpret_cast<float*>(stream),
                static_cast<std::size_t>(bytes) / (2 * sizeof(float)));
}

}  // namespace

SdlAudioDevice::~SdlAudioDevice() {
  stop();
}

bool SdlAudioDevice::start(audio::Mixer& mixer) {
  stop();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::info(std::string("audio: no output (") + SDL_GetError() + "); the game runs silent");
    return false;
  }
  // Set before the device is opened, so that stop() also gives the subsystem back when opening
  // fails.
  ownsSubsystem_ = true;
  SDL_AudioSpec want{};
  want.freq = audio::kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 512;  // about 11 ms
  want.callback = pull;
  want.userdata = &mixer;
  SDL_AudioSpec have{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    Log::info(std::string("audio: cannot open the output (") + SDL_GetError() +
              "); the game runs silent");
    stop();
    return false;
  }
  // SDL opens devices paused; this starts the callbacks.
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlAudioDevice::stop() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);  // waits for a callback that is running
  device_ = 0;
  if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  ownsSubsystem_ = false;
}

}  // namespace engine::platform
