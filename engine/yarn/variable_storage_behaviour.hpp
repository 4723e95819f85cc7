/// A variable storage placed on a scene object, so that a DialogueRunner can name it in content.
#pragma once

#include "engine/core/component.hpp"
#include "engine/yarn/variable_storage.hpp"

namespace engine::yarn {

/// The base of storage components; derive to keep dialogue variables in the game's own store.
class VariableStorageBehaviour : public Component, public VariableStorage {};

}  // namespace engine::yarn
