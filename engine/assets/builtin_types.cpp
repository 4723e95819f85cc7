// The engine's own types that content files can name or call.
#include "engine/assets/reflect.hpp"
#include "engine/core/scene_object.hpp"

namespace engine {

void registerBuiltinTypes(TypeRegistry& registry) {
  // Authored events may switch objects on and off ({"target": {"object": 3}, "method":
  // "SetActive", "argument": false}).
  TypeInfo<SceneObject> info(registry.describe<SceneObject>());
  info.method<bool>("SetActive", &SceneObject::setActive);
}

}  // namespace engine
