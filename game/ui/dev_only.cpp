/*
 * Deactivates its scene object on creation when `devMode` is off; the flag is not read again
 * later.
 */
#include "game/ui/dev_only.hpp"

#include "engine/core/scene_object.hpp"
#include "game/ui/static_helper.hpp"

namespace project::ui {

void DevOnly::onCreate() {
  if (!StaticHelper::devMode) sceneObject().setActive(false);
}

}  // namespace project::ui
