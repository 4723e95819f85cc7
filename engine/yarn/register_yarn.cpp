// Makes the dialogue components and script assets nameable from content files.
#include "engine/assets/type_registry.hpp"
#include "engine/yarn/dialogue_runner.hpp"
#include "engine/yarn/in_memory_variable_storage.hpp"
#include "engine/yarn/yarn_program.hpp"

ENGINE_REGISTER(engine::yarn::DialogueRunner, "DialogueRunner");
ENGINE_REGISTER(engine::yarn::InMemoryVariableStorage, "InMemoryVariableStorage");
ENGINE_REGISTER(engine::yarn::YarnProgram, "YarnProgram");
