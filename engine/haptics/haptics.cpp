/*
 * Turns a haptic kind into motor strengths and a duration, records the pulse and hands it to the
 * installed rumble. The record is made before the rumble is tried, so it holds pulses no hardware
 * took.
 */
#include "engine/haptics/haptics.hpp"

#include <cstdio>
#include <string>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"

namespace engine::haptics {
namespace {

// Strengths are fractions of 65535: 0xC000 is about three quarters of full power.
struct Pattern {
  std::uint16_t low;   // heavy motor, 0..65535
  std::uint16_t high;  // light motor
  std::uint32_t ms;
};

// Short patterns: ticks for the UI-like kinds, longer and stronger ones for impacts.
Pattern patternOf(HapticType type) {
  switch (type) {
    case HapticType::Selection:
      return {0x0000, 0x6000, 20};
    case HapticType::Success:
      return {0x3000, 0x9000, 60};
    case HapticType::Warning:
      return {0x6000, 0x6000, 90};
    case HapticType::Failure:
      return {0x9000, 0x4000, 140};
    case HapticType::LightImpact:
      return {0x2000, 0x4000, 30};
    case HapticType::MediumImpact:
      return {0x6000, 0x6000, 45};
    case HapticType::HeavyImpact:
      return {0xC000, 0x8000, 70};
    case HapticType::RigidImpact:
      return {0x8000, 0xFFFF, 25};
    case HapticType::SoftImpact:
      return {0x5000, 0x1000, 80};
    default:
      // Zero duration is the mark for "nothing to play" that play() tests, so a real pattern needs
      // ms above 0.
      return {0, 0, 0};
  }
}

}  // namespace

std::string_view hapticTypeName(HapticType type) {
  for (const auto& [name, value] : EnumNames<HapticType>::values())
    if (value == type) return name;
  return "Unknown";
}

Haptics::Haptics(Application& app) : Subsystem(app) {}

Haptics::~Haptics() = default;

void Haptics::play(HapticType type) {
  if (!active_) return;
  const Pattern pattern = patternOf(type);
  if (pattern.ms == 0) return;  // None, or a number no kind has
  const double now = app().time().realtimeSinceStartup();
  // Dropping the oldest before appending keeps the list at kMaxRecorded or fewer.
  if (pulses_.size() >= kMaxRecorded) pulses_.erase(pulses_.begin());
  pulses_.push_back({type, now});
  // The log line is written both without a rumble and when the rumble reports that nothing took
  // the pulse.
  if (!rumble_ || !rumble_->pulse(pattern.low, pattern.high, pattern.ms)) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.3f", now);
    Log::debug("haptic pulse " + std::string(hapticTypeName(type)) + " at " + seconds + " s");
  }
}

}  // namespace engine::haptics
