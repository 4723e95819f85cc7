/// `slash --dialogue`: a writer plays a Yarn script in the terminal, or checks it against a test
/// plan, without starting the game.
#pragma once

#include <iosfwd>
#include <string>

namespace app {

struct CommandLine;

struct DialogueScript {
  std::string file;    ///< as named on the command line; errors name it
  std::string source;  ///< the script's text
  std::string node;    ///< the node to start at; empty: Start (or a plan's leading run step)
  std::string locale = "en";
};

/// Plays `script`: lines printed as they come (with their speaker), options numbered (the
/// unavailable ones marked) and answered by a number read from `in`, commands shown as <<...>>;
/// variables last for the run. End of input or `q` stops. Returns 0 when the dialogue ended or
/// was stopped, 1 after a runtime error, 2 when the script does not compile or the start node or
/// locale is unknown (errors on `err`, one `error: file:line: ...` line each).
int playDialogue(const DialogueScript& script, std::istream& in, std::ostream& out,
                 std::ostream& err);

/// Checks `script` against the test plan `planText` (named `planFile` in messages): 0 when it
/// passes, 1 with the first mismatch (expected against delivered, plan line) on `err`, 2 when the
/// script does not compile.
int checkDialoguePlan(const DialogueScript& script, const std::string& planFile,
                      const std::string& planText, std::ostream& out, std::ostream& err);

/// `--dialogue FILE [--node NAME] [--plan FILE] [--locale LANG]` on the terminal's streams;
/// a file that cannot be read exits 2.
int dialogueMain(const CommandLine& cl);

}  // namespace app
