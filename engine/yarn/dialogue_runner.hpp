/// Runs Yarn dialogue in a scene: starts it, hands lines, options and commands to presentation
/// events and command handlers, and advances on time, on `ContinueDialogue` and on choices.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/authored_event.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/yarn/dialogue.hpp"
#include "engine/yarn/variable_storage_behaviour.hpp"
#include "engine/yarn/yarn_program.hpp"

namespace engine::yarn {

/// A command's words as Yarn splits them: on spaces, a "quoted phrase" (with \" and \\ escapes)
/// being one word without its quotes. `say "hello there" 2` -> say, hello there, 2.
std::vector<std::string> splitCommandWords(std::string_view text);

class DialogueRunner final : public Component {
 public:
  using CommandHandler = std::function<void(std::vector<std::string>)>;
  /// Gets the command's words (after its name) and a callback to call once, when done.
  using BlockingCommandHandler =
      std::function<void(std::vector<std::string>, std::function<void()> onComplete)>;

  // Authored fields.
  std::string startNode = "Start";
  bool startAutomatically = true;                 ///< starts at `startNode` on the first frame
  Ref<VariableStorageBehaviour> variableStorage;  ///< null: variables live in the runner
  Ref<YarnProgram> yarnProgram;                   ///< "dialogue/intro"; loaded into the runner
  float lineDelay = 0;  ///< seconds of scaled game time a line stays; 0 waits for ContinueDialogue
  std::string locale = "en";  ///< the language [plural/] and [ordinal/] follow

  // Presentation.
  AuthoredEvent<> onDialogueStart;
  AuthoredEvent<> onDialogueComplete;
  AuthoredEvent<std::string> onNodeStart;
  AuthoredEvent<std::string> onNodeComplete;
  AuthoredEvent<std::string> onLineUpdate;  ///< the line's text, speaker prefix included
  AuthoredEvent<> onLineEnd;
  AuthoredEvent<std::string> onCommand;  ///< the text of commands no handler or object took
  AuthoredEvent<> onOptionsShown;        ///< read them from CurrentOptions, answer SelectOption

  DialogueRunner();
  ~DialogueRunner() override;

  /// Starts at `startNode`, or at `node`. Restarts if running. A node no loaded program has is
  /// reported once per name and starts nothing.
  void StartDialogue();
  void StartDialogue(const std::string& node);
  /// Ends the dialogue at once (raises onDialogueComplete if it was running).
  void Stop();
  bool IsDialogueRunning() const { return running_; }
  /// Shows the next line after the current one (lines wait for it when lineDelay is 0).
  void ContinueDialogue();
  /// Answers the options shown, counted from 0 over all of them; disabled or out of range
  /// choices are refused with an error line.
  void SelectOption(int index);

  /// Merges the nodes of `program` in (a title already loaded keeps its node, with an error).
  void Add(const Program& program);
  void Add(const YarnProgram& program) { Add(program.program); }
  /// Stops and unloads every program (the authored one comes back with the next StartDialogue
  /// only if it is added again).
  void Clear();

  void AddCommandHandler(const std::string& name, CommandHandler handler);
  void AddBlockingCommandHandler(const std::string& name, BlockingCommandHandler handler);
  void RemoveCommandHandler(const std::string& name);
  /// A function scripts can call, e.g. AddFunction("coins", {}, Type::Number, ...).
  void AddFunction(std::string name, std::vector<Type> params, Type result,
                   std::function<Value(std::span<const Value>)> fn);

  const Line& CurrentLine() const { return line_; }
  const std::vector<Option>& CurrentOptions() const { return options_; }
  const Program& program() const { return program_; }
  VariableStorage& storage();

  void onStart() override;
  void onFrameTick() override;
  /// Stops a running dialogue without raising onDialogueComplete.
  void onDisable() override;

  static void reflect(TypeInfo<DialogueRunner>& t);

 private:
  void halt();
  enum class Wait { None, Line, Options, Command, Timer };
  void advance();
  void dispatch(const std::string& text);
  void loadAuthoredProgram();
  std::string nodeWhere() const;  // "intro.yarn: node Start: " for error lines

  Program program_;
  bool authoredLoaded_ = false;
  MemoryVariableStorage ownStorage_;
  Library library_ = Library::standard();
  std::unique_ptr<Dialogue> dialogue_;
  VariableStorage* dialogueStorage_ = nullptr;
  std::unordered_map<std::string, CommandHandler> handlers_;
  std::unordered_map<std::string, BlockingCommandHandler> blockingHandlers_;
  std::set<std::string> reported_;  // start nodes and commands already logged
  Line line_;
  std::vector<Option> options_;
  bool running_ = false;
  bool advancing_ = false;
  Wait wait_ = Wait::None;
  float timer_ = 0;
  std::uint64_t run_ = 0;  // bumps on every start and stop: late callbacks of older runs do nothing
  // Lets a blocking command's onComplete, called after the runner is gone, do nothing.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace engine::yarn
