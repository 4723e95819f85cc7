// The dialogue types that content files can name: what each reads from a file, the
// methods authored events may call, and the name it is registered under.
#include "engine/assets/reflect.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/yarn/dialogue_runner.hpp"
#include "engine/yarn/in_memory_variable_storage.hpp"
#include "engine/yarn/object_command.hpp"
#include "engine/yarn/yarn_program.hpp"

namespace engine::yarn {

// The strings are the names that content uses, separate from the C++ members: a member can be
// renamed while its string stays, but a changed string no longer matches files written with the
// old one.
void DialogueRunner::reflect(TypeInfo<DialogueRunner>& t) {
  // StartDialogue is registered once per overload: the cast picks the one without arguments, the
  // explicit template argument the one that takes a node name. Command handlers and functions are
  // not listed, so they are added from C++.
  t.field("startNode", &DialogueRunner::startNode)
      .field("startAutomatically", &DialogueRunner::startAutomatically)
      .field("variableStorage", &DialogueRunner::variableStorage)
      .field("yarnProgram", &DialogueRunner::yarnProgram)
      .field("lineDelay", &DialogueRunner::lineDelay)
      .field("locale", &DialogueRunner::locale)
      .field("onDialogueStart", &DialogueRunner::onDialogueStart)
      .field("onDialogueComplete", &DialogueRunner::onDialogueComplete)
      .field("onNodeStart", &DialogueRunner::onNodeStart)
      .field("onNodeComplete", &DialogueRunner::onNodeComplete)
      .field("onLineUpdate", &DialogueRunner::onLineUpdate)
      .field("onLineEnd", &DialogueRunner::onLineEnd)
      .field("onCommand", &DialogueRunner::onCommand)
      .field("onOptionsShown", &DialogueRunner::onOptionsShown)
      .method("StartDialogue",
              static_cast<void (DialogueRunner::*)()>(&DialogueRunner::StartDialogue))
      .method<const std::string&>("StartDialogue", &DialogueRunner::StartDialogue)
      .method("Stop", &DialogueRunner::Stop)
      .method("ContinueDialogue", &DialogueRunner::ContinueDialogue)
      .method("SelectOption", &DialogueRunner::SelectOption)
      .method("Clear", &DialogueRunner::Clear);
}

// The stored values are not registered as a field; only the method that empties them is.
void InMemoryVariableStorage::reflect(TypeInfo<InMemoryVariableStorage>& t) {
  t.method("Clear", &InMemoryVariableStorage::Clear);
}

}  // namespace engine::yarn

namespace engine {

// Has to run before content that names these types is loaded. A further type needs its own line
// here.
void registerYarnTypes(TypeRegistry& registry) {
  registry.add<engine::yarn::DialogueRunner>("DialogueRunner");
  registry.add<engine::yarn::InMemoryVariableStorage>("InMemoryVariableStorage");
  registry.add<engine::yarn::YarnProgram>("YarnProgram");
  // The loader call takes no registry, so it is a separate step from the type entry above.
  yarn::YarnProgram::registerLoader();
}

}  // namespace engine
