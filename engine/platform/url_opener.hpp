/// Opening an address with the system's browser or mail program.
#pragma once

#include <string>

namespace engine::platform {

/// Hands `url` to the system; false, with `error` saying why, when it would not take it. The
/// caller checks what it opens: this opens anything the system accepts.
bool openUrl(const std::string& url, std::string& error);

}  // namespace engine::platform
