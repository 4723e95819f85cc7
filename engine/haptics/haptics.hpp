/// The haptics service: the global on/off switch and pulse playback by kind.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/subsystem.hpp"
#include "engine/haptics/haptic_type.hpp"
#include "engine/haptics/rumble.hpp"

namespace engine::haptics {

/// One pulse that was played.
struct Pulse {
  HapticType type = HapticType::None;
  double time = 0;  ///< real seconds since start (`Time::realtimeSinceStartup`)
};

/// Created on first use through `app.subsystem<Haptics>()`. A pulse goes to the rumble the program
/// installed (`setRumble`: a windowed run rumbles the first connected game controller); there is
/// never a need for one. Every pulse is also recorded (and logged as a debug line when no rumble
/// took it), so tests and the log can see what a phone would have felt. Main thread only.
class Haptics final : public Subsystem {
 public:
  static constexpr SubsystemOrder kOrder = SubsystemOrder::Haptics;
  /// Recorded pulses kept at most; the oldest go first (a long session must not grow forever).
  static constexpr std::size_t kMaxRecorded = 256;

  explicit Haptics(Application& app);
  ~Haptics() override;

  /// The global activity. While off, `play` does nothing. On at start.
  bool active() const { return active_; }
  void setActive(bool active) { active_ = active; }

  /// Plays one pulse of `type`; `None` and unknown numbers play nothing.
  void play(HapticType type);

  /// Where pulses are felt from now on; null for nowhere (the start).
  void setRumble(std::unique_ptr<Rumble> rumble) { rumble_ = std::move(rumble); }

  /// The pulses played so far, oldest first.
  const std::vector<Pulse>& pulses() const { return pulses_; }
  void clearPulses() { pulses_.clear(); }

 private:
  bool active_ = true;
  std::vector<Pulse> pulses_;
  std::unique_ptr<Rumble> rumble_;
};

}  // namespace engine::haptics
