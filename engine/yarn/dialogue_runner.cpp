/*
 * Drives one dialogue and turns its events into callbacks. StartDialogue prepares the dialogue and
 * calls advance, which pulls events until wait_ names something to wait for: a line, a choice, a
 * timer or a command. ContinueDialogue, SelectOption, onFrameTick and a blocking command's
 * completion clear that wait and call advance again. Listeners may stop or restart the dialogue
 * from inside a callback, so run_ changes with each start and halt, and code that resumes after a
 * callback compares it first.
 */
#include "engine/yarn/dialogue_runner.hpp"

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/yarn/object_command.hpp"

namespace engine::yarn {

// The text give "Old Sam" 3 yields give, Old Sam and 3. Quotes group words only at the start of a
// word; inside them a backslash keeps a quote or backslash literal, and "" yields an empty word.
std::vector<std::string> splitCommandWords(std::string_view text) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    if (i >= text.size()) break;
    std::string word;
    if (text[i] == '"') {
      ++i;
      while (i < text.size() && text[i] != '"') {
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == '"' || text[i + 1] == '\\'))
          ++i;
        word += text[i++];
      }
      ++i;  // the closing quote (or the end)
    } else {
      while (i < text.size() && text[i] != ' ' && text[i] != '\t') word += text[i++];
    }
    words.push_back(std::move(word));
  }
  return words;
}

DialogueRunner::DialogueRunner() = default;

// Completion callbacks given to blocking handlers can outlive the runner; they share this flag and
// return before touching it.
DialogueRunner::~DialogueRunner() {
  *alive_ = false;
}

VariableStorage& DialogueRunner::storage() {
  if (VariableStorageBehaviour* s = variableStorage.get()) return *s;
  return ownStorage_;
}

void DialogueRunner::loadAuthoredProgram() {
  if (authoredLoaded_) return;
  authoredLoaded_ = true;
  if (YarnProgram* p = yarnProgram.get()) Add(p->program);
}

void DialogueRunner::onStart() {
  loadAuthoredProgram();
  if (startAutomatically && !running_) StartDialogue();
}

void DialogueRunner::onDisable() {
  // Quietly: a runner is disabled when its scene unloads, and the listeners of its completion
  // may be going away with it.
  halt();
}

void DialogueRunner::StartDialogue() {
  StartDialogue(startNode);
}

void DialogueRunner::StartDialogue(const std::string& node) {
  loadAuthoredProgram();
  // Checked before the current run is stopped, so a wrong name leaves that run going.
  if (!program_.findNode(node)) {
    if (reported_.insert("node " + node).second)
      Log::error("DialogueRunner \"" + sceneObject().name() +
                 "\": no loaded program has a node \"" + node + "\"" +
                 (yarnProgram ? " (program " + yarnProgram->path() + ")" : ""));
    return;
  }
  if (running_) Stop();
  VariableStorage& s = storage();
  // A dialogue is bound to one storage by reference, so another storage needs a new dialogue.
  // Otherwise the old one is reused and still knows which lines it has reported.
  if (!dialogue_ || dialogueStorage_ != &s) {
    dialogue_ = std::make_unique<Dialogue>(program_, s, library_);
    dialogue_->library().seed(app().config().seed);  // dice rolls repeat with the game's seed
    dialogueStorage_ = &s;
  }
  if (dialogue_->locale() != locale && !dialogue_->setLocale(locale) &&
      reported_.insert("locale:" + locale).second)
    Log::error("DialogueRunner \"" + sceneObject().name() + "\": no plural rules for locale \"" +
               locale + "\"; English ones are used");
  const std::uint64_t run = ++run_;
  running_ = true;
  wait_ = Wait::None;
  dialogue_->setNode(node);
  onDialogueStart.invoke();
  // A listener that stopped or restarted the dialogue has changed run_, and a restart makes its
  // own call to advance.
  if (run != run_) return;
  advance();
}

void DialogueRunner::Stop() {
  if (!running_) return;
  halt();
  onDialogueComplete.invoke();
}

// Ends the run without telling listeners; Stop adds that call. The new run_ value makes late
// completions of this run's blocking commands do nothing.
void DialogueRunner::halt() {
  if (!running_) return;
  if (dialogue_) dialogue_->stop();
  running_ = false;
  wait_ = Wait::None;
  options_.clear();
  ++run_;
}

void DialogueRunner::ContinueDialogue() {
  if (!running_ || wait_ != Wait::Line) return;  // a "next" tap between lines is no fault
  // Cleared before the listeners run, so a second call from one of them returns at once instead of
  // skipping another line.
  wait_ = Wait::None;
  const std::uint64_t run = run_;
  onLineEnd.invoke();
  if (run != run_) return;
  advance();
}

void DialogueRunner::SelectOption(int index) {
  if (!running_ || wait_ != Wait::Options) {
    Log::error("DialogueRunner \"" + sceneObject().name() +
               "\": no options are waiting for a choice");
    return;
  }
  if (index < 0 || !dialogue_->selectOption(static_cast<std::size_t>(index))) {
    Log::error("DialogueRunner \"" + sceneObject().name() + "\": option " + std::to_string(index) +
               " cannot be chosen");
    return;
  }
  wait_ = Wait::None;
  options_.clear();
  advance();
}

void DialogueRunner::Add(const Program& program) {
  Program copy = program;
  for (const std::string& title : program_.merge(std::move(copy)))
    Log::error("DialogueRunner \"" + sceneObject().name() + "\": a node \"" + title +
               "\" is loaded already; the new one is ignored");
}

void DialogueRunner::Clear() {
  Stop();
  // The dialogue points to program_, so it goes before the program is emptied.
  dialogue_.reset();
  dialogueStorage_ = nullptr;
  program_.clear();
}

void DialogueRunner::AddCommandHandler(const std::string& name, CommandHandler handler) {
  // A name sits in one handler map at a time, so the latest registration wins.
  blockingHandlers_.erase(name);
  handlers_[name] = std::move(handler);
}

void DialogueRunner::AddBlockingCommandHandler(const std::string& name,
                                               BlockingCommandHandler handler) {
  handlers_.erase(name);
  blockingHandlers_[name] = std::move(handler);
}

void DialogueRunner::RemoveCommandHandler(const std::string& name) {
  handlers_.erase(name);
  blockingHandlers_.erase(name);
}

void DialogueRunner::AddFunction(std::string name, std::vector<Type> params, Type result,
                                 std::function<Value(std::span<const Value>)> fn) {
  // A dialogue works on its own copy of the library: the first add serves dialogues built later,
  // the second the present one.
  library_.add(name, params, result, fn);
  if (dialogue_)
    dialogue_->library().add(std::move(name), std::move(params), result, std::move(fn));
}

void DialogueRunner::onFrameTick() {
  if (!running_) return;
  // A line runs on the timer only with a positive lineDelay; with 0 it waits for ContinueDialogue.
  const bool timed = wait_ == Wait::Timer || (wait_ == Wait::Line && lineDelay > 0);
  if (!timed) return;
  timer_ -= app().time().deltaTime();
  if (timer_ > 0) return;
  if (wait_ == Wait::Line) {
    ContinueDialogue();
  } else {
    wait_ = Wait::None;
    advance();
  }
}

void DialogueRunner::advance() {
  // A handler that continues at once (a presenter skipping a line) comes back here while the
  // loop below runs; the loop carries on for it.
  if (advancing_) return;
  advancing_ = true;
  // A script that only jumps around would hold the frame forever.
  constexpr int kMaxSilentNodes = 10000;
  int silentNodes = 0;
  // Callbacks may stop or restart the dialogue: the loop goes on with whatever runs then.
  while (running_ && wait_ == Wait::None) {
    if (dialogueStorage_ != &storage()) {
      // The storage component went away under the dialogue: stop rather than write into it.
      Log::error("DialogueRunner \"" + sceneObject().name() +
                 "\": its variable storage is gone; the dialogue stops");
      dialogue_.reset();
      dialogueStorage_ = nullptr;
      Stop();
      break;
    }
    const DialogueEvent& e = dialogue_->next();
    switch (e.kind) {
      case EventKind::NodeStart:
        // Counts node starts since the last line, command or selectable option group; a skipped
        // group does not reset it.
        if (++silentNodes > kMaxSilentNodes) {
          Log::error(nodeWhere() + std::to_string(kMaxSilentNodes) +
                     " nodes ran without a line, option or command; the dialogue stops");
          Stop();
          break;
        }
        // A copy is passed because a listener may call Clear, which destroys the dialogue that
        // owns e.
        onNodeStart.invoke(std::string(e.node));
        break;
      case EventKind::NodeComplete:
        onNodeComplete.invoke(std::string(e.node));
        break;
      case EventKind::Line:
        silentNodes = 0;
        line_ = e.line;
        // Set before the listeners run, so one that calls ContinueDialogue at once finds the line
        // waiting; its nested advance returns and this loop goes on.
        wait_ = Wait::Line;
        timer_ = lineDelay;
        onLineUpdate.invoke(std::string(line_.text));
        break;
      case EventKind::Options: {
        bool any = false;
        for (const Option& o : e.options) any = any || o.enabled;
        if (!any) {
          // Nothing to choose would leave the player stuck: go on after the options instead.
          if (reported_.insert("options " + dialogue_->currentNode()).second)
            Log::error(nodeWhere() +
                       "every option of a group is unavailable; the group is skipped");
          dialogue_->skipOptions();
          break;
        }
        silentNodes = 0;
        options_ = e.options;
        wait_ = Wait::Options;
        onOptionsShown.invoke();
        break;
      }
      case EventKind::Command:
        silentNodes = 0;
        dispatch(std::string(e.command));
        break;
      case EventKind::DialogueComplete:
        // A completion listener may start another node; running_ is then true again and the loop
        // plays that run.
        Stop();
        break;
    }
  }
  advancing_ = false;
}

std::string DialogueRunner::nodeWhere() const {
  const Node* node = dialogue_ ? program_.findNode(dialogue_->currentNode()) : nullptr;
  return node ? node->file + ": node " + node->name + ": " : std::string();
}

void DialogueRunner::dispatch(const std::string& text) {
  std::vector<std::string> words = splitCommandWords(text);
  if (words.empty()) return;
  const std::string name = words.front();
  std::vector<std::string> args(words.begin() + 1, words.end());
  // Registered handlers come first, so one named wait replaces the built-in command. An immediate
  // handler sets no wait, and the script goes on when it returns.
  if (auto it = handlers_.find(name); it != handlers_.end()) {
    CommandHandler handler = it->second;  // the handler may remove itself
    handler(std::move(args));
    return;
  }
  if (auto it = blockingHandlers_.find(name); it != blockingHandlers_.end()) {
    BlockingCommandHandler handler = it->second;
    wait_ = Wait::Command;
    const std::uint64_t run = run_;
    // Shared by the copies of the callback, so only its first call counts. A call from inside the
    // handler just clears the wait and the loop in advance goes on; one made after the run has
    // ended finds run_ changed.
    auto done = std::make_shared<bool>(false);
    handler(std::move(args), [this, run, done, alive = alive_] {
      if (*done || !*alive) return;
      *done = true;
      if (run != run_ || wait_ != Wait::Command) return;
      wait_ = Wait::None;
      advance();
    });
    return;
  }
  double seconds = 0;
  // A wait of 1.5 lasts until the ticks have subtracted 1.5 from timer_; with 0 the script goes on
  // at the next tick. Other arguments fall through to the steps below.
  if (name == "wait" && args.size() == 1 && parseNumber(args[0], seconds)) {
    wait_ = Wait::Timer;
    timer_ = static_cast<float>(seconds);
    return;
  }
  if (!args.empty() && ObjectCommands::instance().has(name)) {
    // The first argument names the object: for the arguments Lamp and 3, Lamp is looked up and 3
    // is passed on. Scenes are tried in order until a dispatch succeeds; failing that, the command
    // goes to onCommand.
    for (const auto& scene : app().scenes().scenes()) {
      SceneObject* object = scene->findObject(args.front());
      if (!object) continue;
      std::vector<std::string> rest(args.begin() + 1, args.end());
      if (ObjectCommands::instance().dispatch(name, *object, rest)) return;
    }
  }
  if (onCommand.calls().empty() && onCommand.listeners().empty()) {
    if (reported_.insert("command " + name).second)
      Log::error(nodeWhere() + "nothing handles the command <<" + text + ">>");
    return;
  }
  onCommand.invoke(text);
}

}  // namespace engine::yarn
