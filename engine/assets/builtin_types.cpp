// The engine's own types that content files can name or call.
#include "engine/assets/reflect.hpp"
#include "engine/core/scene_object.hpp"

namespace {
const bool registered = [] {
  // Authored events may switch objects on and off ({"target": {"object": 3}, "method":
  // "SetActive", "argument": false}).
  engine::TypeInfo<engine::SceneObject> info(engine::TypeRegistry::instance().describe<engine::SceneObject>());
  info.method<bool>("SetActive", &engine::SceneObject::setActive);
  return true;
}();
}  // namespace
