/// How persistent variables reach the application's preference stores.
#pragma once

#include <string>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/prefs/preferences.hpp"

namespace common::variables::detail {

/// The running application's stores, or null (after one error line per `reported` flag) when no
/// application runs; the variable then keeps its value in memory only.
inline engine::Preferences* preferences(const char* type, const engine::Object& who,
                                        bool& reported) {
  if (engine::Application* app = engine::Application::currentOrNull())
    return &app->subsystem<engine::Preferences>();
  if (!reported) {
    reported = true;
    engine::Log::error(std::string(type) + " \"" + who.name() +
                       "\": no application is running; the value is not stored");
  }
  return nullptr;
}

}  // namespace common::variables::detail
