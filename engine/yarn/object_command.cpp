/*
 * Holds the one list of object commands and tries its entries, in the order added, on an object's
 * components.
 */
#include "engine/yarn/object_command.hpp"

#include "engine/core/scene_object.hpp"

namespace engine::yarn {

ObjectCommands& ObjectCommands::instance() {
  static ObjectCommands commands;
  return commands;
}

void ObjectCommands::add(ObjectCommand command) {
  commands_.push_back(std::move(command));
}

bool ObjectCommands::has(std::string_view name) const {
  for (const ObjectCommand& c : commands_)
    if (c.name == name) return true;
  return false;
}

bool ObjectCommands::dispatch(std::string_view name, SceneObject& object,
                              const std::vector<std::string>& args) const {
  for (const ObjectCommand& c : commands_) {
    if (c.name != name) continue;
    // Several component types may share a command name, so a false from `invoke` moves on to the
    // next component, then to the next entry.
    for (const auto& component : object.components())
      if (component && !component->isDestroying() && c.invoke(*component, args)) return true;
  }
  return false;
}

}  // namespace engine::yarn
