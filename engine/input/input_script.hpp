/// A timeline of pointer positions, presses and keys: what tests and the bot play, and what the
/// recorder writes as a replay file.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/vector.hpp"

namespace engine {

class ReadContext;

/// Keys are given in order of `at`: a frame number counted from the start of playback
/// (`Clock::Frames`, what replays use) or seconds of unscaled time since then (`Clock::Seconds`).
/// Keys at the same `at` apply in their order within that frame, so a press and a release in one
/// frame make a tap that goes down and up in that frame.
class InputScript {
 public:
  enum class Clock { Frames, Seconds };

  struct Key {
    double at = 0;
    std::optional<Vec2> position;  ///< where the pointer is from then on
    bool world = false;            ///< `position` is a playfield point (through the main camera)
    bool glide = false;            ///< move in a straight line from the previous position key
    std::optional<bool> press;     ///< the primary pointer goes down (true) or up (false)
    bool cancel = false;           ///< with `press` false: taken away by the system, no release
    std::optional<std::int32_t> keyDown, keyUp;  ///< key codes (see `KeyCode`)
  };

  Clock clock = Clock::Frames;
  /// The view's size the pixel positions were taken on; other sizes scale them. Zero: as given.
  int screenWidth = 0, screenHeight = 0;

  const std::vector<Key>& keys() const { return keys_; }
  /// Adds a key; one earlier than the last is moved back into order (after keys at its time).
  InputScript& add(Key key);

  // Shorthands. Positions are pixels (origin bottom left) unless `world`.
  InputScript& press(double at, Vec2 position, bool world = false);
  InputScript& moveTo(double at, Vec2 position, bool world = false);
  /// Glides from the previous position to `position`, arriving at `at`.
  InputScript& dragTo(double at, Vec2 position, bool world = false);
  InputScript& release(double at);
  /// The system takes the pointer away (a cancelled touch): it goes up, but nothing is released.
  InputScript& cancel(double at);
  InputScript& keyDown(double at, std::int32_t key);
  InputScript& keyUp(double at, std::int32_t key);

  /// The `at` of the last key (0 when empty).
  double length() const { return keys_.empty() ? 0 : keys_.back().at; }

  /// Reads a script or replay document. Errors (naming the field through `ctx`) leave nothing:
  /// a half-read script is not played.
  static std::optional<InputScript> read(const nlohmann::json& document, ReadContext& ctx);
  /// Reads a file; nothing (after an error line naming the file, and the line for text that is
  /// not JSON or cut short) when it cannot be read.
  static std::optional<InputScript> load(const std::string& file);
  nlohmann::json toJson() const;
  /// Writes the script as JSON; false after an error line when the file cannot be written.
  bool save(const std::string& file) const;

  /// The key code of a key name ("Space", "A", "Escape", "Left Shift"; any case), or nothing.
  static std::optional<std::int32_t> keyFromName(std::string_view name);
  /// The name a script writes for `key` (letters in upper case); empty when it has none.
  static std::string keyName(std::int32_t key);

 private:
  std::vector<Key> keys_;
};

}  // namespace engine
