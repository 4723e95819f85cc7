/*
 * Publishes the object's transform in a shared variable while enabled, and withdraws it on
 * disabling.
 */
#include "game/bindings/transform_variable_setter.hpp"

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"

namespace common::variables {

void TransformVariableSetter::onEnable() {
  TransformVariable* variable = _variable.get();
  if (!variable) {
    // The flag is never reset, so enabling the component again does not repeat the error.
    if (!missingReported_) {
      missingReported_ = true;
      engine::Log::error("TransformVariableSetter of \"" + sceneObject().name() +
                         "\": _variable is not set; the transform is not published");
    }
    return;
  }
  variable->SetValue(engine::Ref<engine::Transform>(&transform()));
}

void TransformVariableSetter::onDisable() {
  TransformVariable* variable = _variable.get();
  // If setter B published before A is disabled, the variable holds B's transform, and clearing it
  // here would lose that.
  if (variable && variable->Value() == &transform()) variable->SetValue(nullptr);
}

}  // namespace common::variables
