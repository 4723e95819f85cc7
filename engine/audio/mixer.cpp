/*
 * Turns queued commands into voices, and voices into limited stereo frames. Playing and stopping
 * only write to a ring of commands, which render and skip empty before they advance anything, so
 * the voices change on the rendering side alone. render works block by block: it moves the
 * smoothed levels, adds the voices into a scratch buffer, then applies the master level and the
 * limiter on the way out. skip runs the same voice loop without a buffer, so positions, fades and
 * endings still advance.
 */
#include "engine/audio/mixer.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::audio {
namespace {

constexpr float kFadeStep = 1.f / (0.005f * kSampleRate);  // a stopped voice fades in 5 ms
// Level changes (volume, mute, ducking) glide over about 20 ms so that none clicks.
const float kGlide = 1.f - std::exp(-1.f / (0.02f * kSampleRate));
// The limiter lets go over about 80 ms; it takes hold at once.
const float kRelease = 1.f - std::exp(-1.f / (0.08f * kSampleRate));

}  // namespace

bool Mixer::push(const Command& c) {
  const std::size_t head = head_.load(std::memory_order_relaxed);
  // One slot stays empty, because equal indices already mean an empty ring; 255 commands fit at
  // once.
  const std::size_t next = (head + 1) % kQueueSize;
  if (next == tail_.load(std::memory_order_acquire)) return false;
  queue_[head] = c;
  // Stored after the slot is written, so a reader that sees the new head also sees the whole
  // command.
  head_.store(next, std::memory_order_release);
  return true;
}

bool Mixer::play(const PlayCommand& command) {
  // Nothing to play counts as success. Keeping empty clips out also matters to block, where n - 1
  // would wrap around for a size of 0.
  if (!command.clip || command.clip->samples.empty()) return true;
  return push({Kind::Play, command});
}

bool Mixer::stopBus(Bus bus) {
  Command c{Kind::StopBus, {}};
  c.play.bus = bus;
  return push(c);
}

void Mixer::drain() {
  std::size_t tail = tail_.load(std::memory_order_relaxed);
  while (tail != head_.load(std::memory_order_acquire)) {
    const Command& c = queue_[tail];
    if (c.kind == Kind::Play) {
      start(c.play);
    } else {
      for (Voice& v : voices_)
        if (v.clip && v.bus == c.play.bus) v.stopping = true;
    }
    tail = (tail + 1) % kQueueSize;
    tail_.store(tail, std::memory_order_release);
  }
}

void Mixer::start(const PlayCommand& c) {
  Voice* slot = nullptr;
  for (Voice& v : voices_)
    if (!v.clip) {
      slot = &v;
      break;
    }
  if (!slot) {
    // Full: the lowest priority goes, the oldest of those first; a quieter request than all
    // that play is the one dropped.
    for (Voice& v : voices_)
      if (!slot || v.priority < slot->priority ||
          (v.priority == slot->priority && v.started < slot->started))
        slot = &v;
    // A tie goes to the newcomer: at priority 2 it replaces the oldest voice of priority 2, but is
    // dropped when the lowest one playing has 3.
    if (slot->priority > c.priority) return;
  }
  const float pan = std::clamp(c.pan, -1.f, 1.f);
  // Pan -1..1 becomes an angle of 0..pi/2. The sqrt2 below gives a centred sound a gain of 1 on
  // both sides, and a hard left one about 1.41 and 0.
  const float angle = (pan + 1) * std::numbers::pi_v<float> / 4;  // equal power
  *slot = Voice{};
  slot->clip = c.clip;
  slot->bus = c.bus;
  slot->priority = c.priority;
  slot->started = ++started_;
  slot->left = c.gain * std::cos(angle) * std::numbers::sqrt2_v<float>;
  slot->right = c.gain * std::sin(angle) * std::numbers::sqrt2_v<float>;
  slot->pitch = std::clamp(c.pitch, 0.05f, 8.f);
}

void Mixer::block(float* mix, std::size_t frames) {
  const float rate = std::clamp(effectsRate_.load(std::memory_order_relaxed), 0.25f, 2.f);
  for (Voice& v : voices_) {
    if (!v.clip) continue;
    const float* s = v.clip->samples.data();
    const std::size_t n = v.clip->samples.size();
    const double step = v.pitch * (v.bus == Bus::Effects ? rate : 1.f);
    const float* busLevel = &bus_[static_cast<int>(v.bus)];
    double pos = v.position;
    float fade = v.fade;
    std::size_t i = 0;
    for (; i < frames; ++i) {
      if (v.stopping) {
        fade -= kFadeStep;
        if (fade <= 0) break;
      }
      if (v.clip->loop) {
        // Takes off as many whole turns as needed: with n = 100, a position of 250.5 becomes 50.5.
        if (pos >= static_cast<double>(n)) pos -= static_cast<double>(n) * std::floor(pos / n);
      } else if (pos >= static_cast<double>(n - 1)) {
        break;
      }
      const auto at = static_cast<std::size_t>(pos);
      const auto frac = static_cast<float>(pos - static_cast<double>(at));
      const float a = s[at];
      const float b = s[at + 1 < n ? at + 1 : 0];  // a loop reads across its seam
      if (mix) {
        const float x = (a + (b - a) * frac) * fade * *busLevel;
        mix[2 * i] += x * v.left;
        mix[2 * i + 1] += x * v.right;
      }
      pos += step;
    }
    v.position = pos;
    v.fade = fade;
    if (i < frames) v.clip = nullptr;
  }
}

void Mixer::render(float* out, std::size_t frames) {
  drain();
  while (frames > 0) {
    const std::size_t n = std::min(frames, kBlock);
    std::fill_n(scratch_.data(), n * 2, 0.f);
    // The levels move once per block, the music bus's with its ducking.
    const float master = masterGain_.load(std::memory_order_relaxed);
    // The per-frame glide compounded over n frames, so short blocks do not speed it up; at 48 kHz,
    // 256 frames cover about 23% of the remaining gap.
    const float glide = 1 - std::pow(1 - kGlide, static_cast<float>(n));
    master_ += (master - master_) * glide;
    duck_ += (musicDuck_.load(std::memory_order_relaxed) - duck_) * glide;
    bus_[0] += (busGain_[0].load(std::memory_order_relaxed) - bus_[0]) * glide;
    bus_[1] += (busGain_[1].load(std::memory_order_relaxed) * duck_ - bus_[1]) * glide;
    block(scratch_.data(), n);
    for (std::size_t i = 0; i < n; ++i) {
      const float l = scratch_[2 * i] * master_, r = scratch_[2 * i + 1] * master_;
      const float peak = std::max(std::abs(l), std::abs(r));
      const float target = peak > kCeiling ? kCeiling / peak : 1.f;
      // A peak of 1.8 drops the gain to 0.5 within the same frame, giving 0.9. Recovery approaches
      // the target without passing it, so the ceiling holds then too. Both sides share one gain,
      // which keeps their balance.
      limiter_ = target < limiter_ ? target : limiter_ + (target - limiter_) * kRelease;
      out[2 * i] = l * limiter_;
      out[2 * i + 1] = r * limiter_;
    }
    out += n * 2;
    frames -= n;
  }
}

void Mixer::skip(std::size_t frames) {
  drain();
  while (frames > 0) {
    const std::size_t n = std::min(frames, kBlock);
    // Only the voices move here; the smoothed levels and the limiter stay where the last render
    // left them.
    block(nullptr, n);
    frames -= n;
  }
}

std::size_t Mixer::activeVoices() const {
  return static_cast<std::size_t>(
      std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.clip; }));
}

Mixer::VoiceState Mixer::voice(std::size_t index) const {
  const Voice& v = voices_.at(index);
  return {v.clip, v.bus, v.priority, v.position};
}

}  // namespace engine::audio
