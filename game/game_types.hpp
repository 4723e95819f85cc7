/// The game's content types and the engine's, made known to the type registry in one call: the
/// game, the tests and the benchmarks call `registerGameTypes()` before they read content.
#pragma once

namespace engine {
class TypeRegistry;
}

namespace project {

/// Each folder's part, defined in that folder's registration source.
void registerAudioTypes(engine::TypeRegistry& registry);
void registerBindingTypes(engine::TypeRegistry& registry);
void registerDialogueTypes(engine::TypeRegistry& registry);
void registerDisplayTypes(engine::TypeRegistry& registry);
void registerFeelTypes(engine::TypeRegistry& registry);
void registerGameplayTypes(engine::TypeRegistry& registry);
void registerLevelTypes(engine::TypeRegistry& registry);
void registerPersistenceTypes(engine::TypeRegistry& registry);
void registerServiceTypes(engine::TypeRegistry& registry);
void registerShopTypes(engine::TypeRegistry& registry);
void registerUiTypes(engine::TypeRegistry& registry);
void registerUtilityTypes(engine::TypeRegistry& registry);
void registerVariableTypes(engine::TypeRegistry& registry);

/// The engine's types and all of the above, once per process (later calls do nothing).
void registerGameTypes();

}  // namespace project
