/*
 * Fills the one shared type registry, engine types first and then each game folder's types.
 */
#include "game/game_types.hpp"

#include <mutex>

#include "engine/assets/type_registry.hpp"
#include "engine/engine_types.hpp"

void project::registerGameTypes() {
  static std::once_flag once;
  // Callers on other threads wait here until the first has finished, so on return the registry is
  // filled for all of them.
  std::call_once(once, [] {
    engine::registerEngineTypes();
    engine::TypeRegistry& registry = engine::TypeRegistry::instance();
    registerVariableTypes(registry);
    registerPersistenceTypes(registry);
    registerBindingTypes(registry);
    registerDisplayTypes(registry);
    registerUtilityTypes(registry);
    registerFeelTypes(registry);
    project::registerAudioTypes(registry);
    registerGameplayTypes(registry);
    registerLevelTypes(registry);
    registerUiTypes(registry);
    registerDialogueTypes(registry);
    registerShopTypes(registry);
    registerServiceTypes(registry);
  });
}
