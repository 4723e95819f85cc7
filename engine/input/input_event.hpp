/// What a platform's event pump hands to `Input`: the window's pointer and key events, in the
/// input model's own terms.
#pragma once

#include <cstdint>

#include "engine/core/vector.hpp"

namespace engine {

/// A key: a printable key is its character (letters in lower case, 'a'), any other key its
/// keyboard position with bit 30 set. `InputScript::keyName` gives the names replays use.
using KeyCode = std::int32_t;

/// One event, taken by `Input::handleEvent` between two frames.
struct InputEvent {
  enum class Kind : std::uint8_t {
    MouseDown,  ///< the primary (left) mouse button went down at `position`
    MouseUp,
    MouseMove,
    TouchDown,  ///< `finger` touched the screen at `position`
    TouchUp,
    TouchMove,
    TouchCancel,  ///< the system took `finger` away: it ends the touch without a release
    KeyDown,      ///< `key` went down; the platform sends no auto-repeats
    KeyUp,
    FocusLost,  ///< the window lost the focus: whatever is held is let go, the pointer cancelled
  };

  InputEvent() = default;
  explicit InputEvent(Kind kind) : kind(kind) {}
  InputEvent(Kind kind, Vec2 position) : kind(kind), position(position) {}

  Kind kind = Kind::MouseMove;
  Vec2 position;            ///< pointer kinds: pixels of the view, origin at the bottom left
  std::int64_t finger = 0;  ///< touch kinds: which finger
  KeyCode key = 0;          ///< key kinds
};

}  // namespace engine
