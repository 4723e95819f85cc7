/// The engine's content types, made known to the type registry in one call. Every program calls
/// `registerEngineTypes()` (the game through `project::registerGameTypes()`) before it reads
/// content; nothing registers itself.
#pragma once

namespace engine {

class TypeRegistry;

/// Each module's part, defined in that module's registration source.
void registerBuiltinTypes(TypeRegistry& registry);
void registerAnimationTypes(TypeRegistry& registry);
void registerAudioTypes(TypeRegistry& registry);
void registerHapticsTypes(TypeRegistry& registry);
void registerPhysics2DTypes(TypeRegistry& registry);
void registerPhysics3DTypes(TypeRegistry& registry);
void registerRenderTypes(TypeRegistry& registry);
void registerWidgetTypes(TypeRegistry& registry);
void registerYarnTypes(TypeRegistry& registry);

/// All of the above, once per process (later calls do nothing).
void registerEngineTypes();

}  // namespace engine
