/*
 * Fills the shared TypeRegistry with the modules' content types; the once_flag also makes a
 * concurrent caller wait until the first call has finished the whole list.
 */
#include "engine/engine_types.hpp"

#include <mutex>

#include "engine/assets/type_registry.hpp"

void engine::registerEngineTypes() {
  static std::once_flag once;
  std::call_once(once, [] {
    TypeRegistry& registry = TypeRegistry::instance();
    registerBuiltinTypes(registry);
    registerAnimationTypes(registry);
    registerAudioTypes(registry);
    registerHapticsTypes(registry);
    registerPhysics2DTypes(registry);
    registerPhysics3DTypes(registry);
    registerRenderTypes(registry);
    registerWidgetTypes(registry);
    registerYarnTypes(registry);
  });
}
