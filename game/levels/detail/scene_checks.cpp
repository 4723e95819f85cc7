/*
 * Lets components check a scene name against the build list. A negative index means the scene is
 * absent: checkInBuildList then logs an error, which where prefixes with the component's type,
 * object and scene, and returns false.
 */
#include "game/levels/detail/scene_checks.hpp"

#include "engine/core/application.hpp"
#include "engine/core/component.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"

namespace project::detail {

std::string where(const engine::Component& component, std::string_view type) {
  return std::string(type) + " on '" + component.sceneObject().name() + "' (scene \"" +
         component.scene().name() + "\"): ";
}

bool checkInBuildList(const engine::Component& component, std::string_view type,
                      std::string_view field, const std::string& scene) {
  if (component.app().scenes().buildIndexOf(scene) >= 0) return true;
  engine::Log::error(where(component, type) + std::string(field) + ": no scene \"" + scene +
                     "\" in the build list");
  return false;
}

}  // namespace project::detail
