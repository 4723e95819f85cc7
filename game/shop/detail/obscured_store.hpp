/// How the shop reaches the obscured preference store, and how its error lines name assets.
#pragma once

#include <string>

#include "engine/assets/type_registry.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/prefs/preferences.hpp"

namespace project::detail {

/// The running application's obscured store, or null (after one error line per `reported` flag)
/// when no application runs.
inline engine::ObscuredPreferenceStore* obscuredStore(const char* type, const engine::Object& who,
                                                      bool& reported) {
  if (engine::Application* app = engine::Application::currentOrNull())
    return &app->subsystem<engine::Preferences>().obscuredStore();
  if (!reported) {
    reported = true;
    engine::Log::error(std::string(type) + " \"" + who.name() +
                       "\": no application is running; nothing is stored");
  }
  return nullptr;
}

/// "gold (Skin)": an object's name and registered type, as the shop's error lines show it;
/// "null" for none.
inline std::string describeShopAsset(const engine::Object* object) {
  if (!object) return "null";
  const engine::TypeDescriptor* d = engine::TypeRegistry::instance().of(*object);
  return object->name() + " (" + (d ? d->name : std::string("object")) + ")";
}

}  // namespace project::detail
