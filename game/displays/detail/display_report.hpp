/// Authoring errors of the value displays, named after the component and its object.
#pragma once

#include <string>
#include <string_view>

#include "engine/assets/type_registry.hpp"
#include "engine/core/component.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"

namespace common::variables::detail {

/// Logs "<Type> on '<object>': <field> is not set; <consequence>" as one error line.
inline void reportUnset(const engine::Component& who, std::string_view field,
                        std::string_view consequence) {
  const engine::TypeDescriptor* type = engine::TypeRegistry::instance().of(who);
  const std::string name = type && !type->name.empty() ? type->name : "Display";
  engine::Log::error(name + " on '" + who.sceneObject().name() + "': " + std::string(field) +
                     " is not set; " + std::string(consequence));
}

}  // namespace common::variables::detail
