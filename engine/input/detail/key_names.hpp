/// The names of keys in scripts and replays ("Space", "A", "Left Shift"): what a keyboard's caps
/// say, so that a replay file reads like the keys that were pressed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/input/input_event.hpp"

namespace engine::detail {

/// The key of a name: one character stands for itself (letters in either case), a longer name
/// is looked for among the keys' names without regard to case. Nothing for an unknown name.
std::optional<KeyCode> keyFromName(std::string_view name);
/// The name of `key` (letters in upper case); empty when the key has none.
std::string keyName(KeyCode key);

}  // namespace engine::detail
