/// The checks this folder makes before it asks the scene manager for a scene.
#pragma once

#include <string>
#include <string_view>

namespace engine {
class Component;
}

namespace project::detail {

/// "Type on 'object' (scene "name"): ", the start of this folder's error lines.
std::string where(const engine::Component& component, std::string_view type);

/// True when `scene` is in the build list; otherwise logs one error line naming the component
/// and `field`, so that a typo in a scene list reads as such.
bool checkInBuildList(const engine::Component& component, std::string_view type,
                      std::string_view field, const std::string& scene);

}  // namespace project::detail
