/// The virtual machine that runs a compiled program, pulled one event at a time.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/yarn/library.hpp"
#include "engine/yarn/program.hpp"
#include "engine/yarn/variable_storage.hpp"

namespace engine::yarn {
namespace detail {
struct PluralRules;
}

enum class EventKind : std::uint8_t {
  Line,
  Options,
  Command,
  NodeStart,
  NodeComplete,
  DialogueComplete,
};

struct Line {
  std::string id;
  std::string text;  ///< after substitution and markup: what the player reads
  std::vector<std::string> tags;
};

struct Option {
  Line line;
  bool enabled = true;  ///< false when its <<if>> failed; still shown, not selectable
};

struct DialogueEvent {
  EventKind kind = EventKind::DialogueComplete;
  Line line;                    ///< Line
  std::vector<Option> options;  ///< Options
  std::string command;          ///< Command: the text between << and >>, substituted, trimmed
  std::string node;             ///< NodeStart, NodeComplete
};

/// Usage: `setNode("Start")`, then call `next()` until it returns DialogueComplete, answering
/// Options with `selectOption`. The program, storage and library must outlive the dialogue.
/// Runtime faults (a jump to a missing node, a function the library lacks) are logged once with
/// the file and line, and end the dialogue.
class Dialogue final : public FunctionContext {
 public:
  Dialogue(const Program& program, VariableStorage& storage, Library library = Library::standard());

  /// The functions scripts call; add host functions here before running.
  Library& library() { return library_; }
  const Program& program() const { return *program_; }
  /// Runs another program from now on (the current run ends).
  void setProgram(const Program& program);

  /// Starts (or restarts) at node `name`; false, after an error line, when there is none.
  bool setNode(std::string_view name);
  /// Runs until the next event and returns it; valid until the next call. Once the dialogue has
  /// ended it returns DialogueComplete; while options wait it returns them again.
  const DialogueEvent& next();
  /// Picks option `index` (from 0, over all delivered options) of the options waiting; false
  /// when none wait, the index is out of range or the option is disabled.
  bool selectOption(std::size_t index);
  /// Goes on after the options waiting without choosing any (when none can be chosen); false
  /// when none wait.
  bool skipOptions();
  /// Ends the dialogue at once (no visit is counted for the node it was in).
  void stop();

  /// True from `setNode` until the script ends or stops (its last events may still wait in `next`).
  bool isRunning() const { return running_; }
  bool waitingForOption() const { return waiting_; }
  /// The node running, or empty.
  const std::string& currentNode() const { return nodeName_; }
  /// The last runtime error, or empty.
  const std::string& lastError() const { return lastError_; }

  double visitCount(std::string_view node) const override;

  /// The language whose plural rules `[plural/]` and `[ordinal/]` follow ("en", "fr-CA");
  /// false, keeping English, for a language without rules here.
  bool setLocale(std::string_view locale);
  static bool hasPluralRules(std::string_view locale);
  const std::string& locale() const { return locale_; }

 private:
  void enterNode(const Node& node);
  void leaveNode();
  void fail(const std::string& message, int line);
  bool execute();  // true when event_ holds a line, options or command
  Value pop();
  Value read(const std::string& name) const;
  void fillText(const TextTemplate& text, int slots, bool markup, std::string& out);
  void push(EventKind kind, const std::string& node);
  void markup(const LineEntry& entry, std::string& out);  // scratch_ -> out

  const Program* program_;
  VariableStorage& storage_;
  Library library_;
  const Node* node_ = nullptr;
  std::string nodeName_;
  std::size_t pc_ = 0;
  bool running_ = false;
  bool waiting_ = false;
  bool collecting_ = false;  // between the first AddOption and ShowOptions
  std::vector<Value> stack_;
  std::vector<Value> args_;
  std::vector<int> destinations_;
  std::size_t afterOptions_ = 0;
  DialogueEvent event_;
  // Node starts/completes and the end wait here until `next` hands them out, in order.
  struct Pending {
    EventKind kind;
    std::string node;
  };
  Pending pending_[4];
  int pendingHead_ = 0;
  int pendingCount_ = 0;
  std::string scratch_;
  std::string lastError_;
  std::string locale_ = "en";
  const detail::PluralRules* pluralRules_;
  std::string fault_;
  std::set<std::string> reportedLines_;  // lines whose format fault was logged
};

}  // namespace engine::yarn
