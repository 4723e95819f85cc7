/*
 * Devices that take sound from the mixer without any hardware: one skips the frames that are due,
 * the other renders them and keeps 16-bit stereo samples that can be written as a WAV file. Both
 * do nothing until start() hands them the mixer, and both turn elapsed seconds into whole frames
 * through framesDue().
 */
#include "engine/audio/device.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/audio/mixer.hpp"

namespace engine::audio {
namespace {

// Whole frames due after `seconds` more, carrying the remainder to the next call.
std::size_t framesDue(double& owed, double seconds) {
  if (!(seconds > 0)) return 0;
  owed += seconds * kSampleRate;
  // At 1/144 s a step is 333.33 frames, so calls give 333, 333, then about 334. One call returns
  // at most a second's worth; after a longer stall the excess is dropped, not owed.
  const double whole = std::floor(owed);
  owed -= whole;
  return static_cast<std::size_t>(std::min(whole, static_cast<double>(kSampleRate)));
}

// Written byte by byte, low byte first, so the file comes out little-endian on any host.
void put16(std::FILE* f, std::uint16_t v) {
  const unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
  std::fwrite(b, 1, 2, f);
}
void put32(std::FILE* f, std::uint32_t v) {
  put16(f, static_cast<std::uint16_t>(v));
  put16(f, static_cast<std::uint16_t>(v >> 16));
}

}  // namespace

bool NullDevice::start(Mixer& mixer) {
  mixer_ = &mixer;
  return true;
}

void NullDevice::advance(double seconds) {
  if (mixer_) mixer_->skip(framesDue(owed_, seconds));
}

bool CaptureDevice::start(Mixer& mixer) {
  mixer_ = &mixer;
  return true;
}

void CaptureDevice::advance(double seconds) {
  if (!mixer_) return;
  const std::size_t frames = framesDue(owed_, seconds);
  buffer_.resize(frames * 2);
  mixer_->render(buffer_.data(), frames);
  const auto cap = static_cast<std::size_t>(kMaxSeconds * kSampleRate * 2);
  // Rendering goes on after the cap is reached; only storing stops. Clamping first keeps the
  // scaled value within 16 bits, from -32767 to 32767.
  for (std::size_t i = 0; i < buffer_.size() && samples_.size() < cap; ++i)
    samples_.push_back(
        static_cast<std::int16_t>(std::lround(std::clamp(buffer_[i], -1.f, 1.f) * 32767)));
}

bool CaptureDevice::writeWav(const std::string& path, std::string& error) const {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "wb"), std::fclose);
  if (!f) {
    error = std::strerror(errno);
    return false;
  }
  const auto bytes = static_cast<std::uint32_t>(samples_.size() * 2);
  std::fwrite("RIFF", 1, 4, f.get());
  // The size counts what follows this field: 4 bytes of "WAVE", 24 of format chunk and 8 of data
  // header make 36.
  put32(f.get(), 36 + bytes);
  std::fwrite("WAVEfmt ", 1, 8, f.get());
  put32(f.get(), 16);
  put16(f.get(), 1);  // PCM
  put16(f.get(), 2);
  put32(f.get(), kSampleRate);
  put32(f.get(), kSampleRate * 4);
  put16(f.get(), 4);
  put16(f.get(), 16);
  std::fwrite("data", 1, 4, f.get());
  put32(f.get(), bytes);
  for (std::int16_t s : samples_) put16(f.get(), static_cast<std::uint16_t>(s));
  if (std::ferror(f.get())) {
    error = "write failed";
    return false;
  }
  return true;
}

}  // namespace engine::audio
