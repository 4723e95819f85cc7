/*
 * Runs a Yarn script on text streams, either played by a person or checked against a test plan.
 * dialogueMain reads the files and picks the mode; both modes compile first through the same
 * helper and return the process exit code. While a script runs, a LogCapture collects what the
 * engine logs, so that errors reach the caller's stream once.
 */
#include "app/dialogue_player.hpp"

#include <fstream>
#include <iostream>
#include <sstream>

#include "app/command_line.hpp"
#include "engine/core/log.hpp"
#include "engine/yarn/compiler.hpp"
#include "engine/yarn/dialogue.hpp"
#include "engine/yarn/test_plan.hpp"

namespace app {
namespace {

using namespace engine::yarn;

std::string trimmed(const std::string& s) {
  const std::size_t first = s.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  // The early return above guarantees a character to keep, so find_last_not_of cannot give npos
  // here. Stripping '\r' lets input with Windows line ends work.
  return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

/// Compiles the script; false after printing its errors the way the content check does.
bool compiled(const DialogueScript& script, Program& program, std::ostream& err) {
  CompileResult r = compile(script.source, script.file, testPlanLibrary());
  for (const Diagnostic& d : r.errors) err << "error: " << d.text() << "\n";
  if (!r.ok()) {
    err << script.file << ": " << r.errors.size() << " error" << (r.errors.size() == 1 ? "" : "s")
        << "\n";
    return false;
  }
  program = std::move(r.program);
  return true;
}

bool readFile(const std::string& file, std::string& text) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  text = s.str();
  return !in.bad();
}

/// Moves the errors the dialogue logged onto `err`.
void forward(engine::LogCapture& log, std::ostream& err) {
  // Clearing after printing keeps an error from appearing again at the next event.
  for (const std::string& e : log.errors()) err << "error: " << e << "\n";
  log.clear();
}

}  // namespace

int playDialogue(const DialogueScript& script, std::istream& in, std::ostream& out,
                 std::ostream& err) {
  Program program;
  if (!compiled(script, program, err)) return 2;
  MemoryVariableStorage storage;
  Dialogue dialogue(program, storage, testPlanLibrary());
  if (!dialogue.setLocale(script.locale)) {
    err << "error: no plural rules for locale \"" << script.locale << "\"\n";
    return 2;
  }
  engine::LogCapture log;
  const std::string start = script.node.empty() ? "Start" : script.node;
  if (!dialogue.setNode(start)) {
    // Drops whatever setNode logged, so the failure is reported by the one line below.
    log.clear();
    err << "error: " << script.file << " has no node \"" << start << "\"\n";
    return 2;
  }
  for (;;) {
    const DialogueEvent& e = dialogue.next();
    // Comes before the event is handled, so errors are already printed when DialogueComplete
    // returns 1.
    forward(log, err);
    switch (e.kind) {
      case EventKind::Line:
        out << e.line.text << "\n";
        break;
      case EventKind::Command:
        out << "<<" << e.command << ">>\n";
        break;
      case EventKind::Options: {
        bool any = false;
        for (std::size_t i = 0; i < e.options.size(); ++i) {
          const engine::yarn::Option& o = e.options[i];
          any = any || o.enabled;
          out << "  " << i + 1 << ". " << o.line.text << (o.enabled ? "" : "  (unavailable)")
              << "\n";
        }
        // Without an enabled option no answer could be accepted and the prompt would repeat until
        // the user stopped, so the choice is skipped.
        if (!any) {
          out << "(no option is available)\n";
          dialogue.skipOptions();
          break;
        }
        for (;;) {
          out << "> " << std::flush;
          std::string answer;
          if (!std::getline(in, answer) || trimmed(answer) == "q") {
            out << "\n(stopped)\n";
            return 0;
          }
          answer = trimmed(answer);
          std::size_t n = 0;
          // At most five characters count as a number, which keeps n below 100000 and free of
          // overflow. `number` turns false at the first character that is not a digit and stays
          // so; "12" builds 1, then 1 * 10 + 2.
          bool number = !answer.empty() && answer.size() < 6;
          for (char c : answer) {
            number = number && c >= '0' && c <= '9';
            if (number) n = n * 10 + static_cast<std::size_t>(c - '0');
          }
          // n is unsigned, so n >= 1 must be tested before n - 1 is used: 0 would wrap to a huge
          // index. An unavailable option gets its own message and the prompt repeats.
          if (number && n >= 1 && n <= e.options.size() && !e.options[n - 1].enabled) {
            out << "option " << n << " is unavailable\n";
          } else if (number && n >= 1 && dialogue.selectOption(n - 1)) {
            // Leaves only the prompt loop; the outer loop then asks for the event that follows the
            // choice.
            break;
          } else {
            out << "type 1 to " << e.options.size() << ", or q to stop\n";
          }
        }
        break;
      }
      case EventKind::DialogueComplete:
        if (!dialogue.lastError().empty()) return 1;
        out << "(end)\n";
        return 0;
      default:
        break;
    }
  }
}

int checkDialoguePlan(const DialogueScript& script, const std::string& planFile,
                      const std::string& planText, std::ostream& out, std::ostream& err) {
  Program program;
  if (!compiled(script, program, err)) return 2;
  // Checked before the plan runs, so an unknown locale exits with 2 and is not mistaken for a
  // mismatch, which exits with 1.
  if (!Dialogue::hasPluralRules(script.locale)) {
    err << "error: no plural rules for locale \"" << script.locale << "\"\n";
    return 2;
  }
  engine::LogCapture log;
  const PlanResult result =
      runTestPlan(program, readTestPlan(planText), script.node, script.locale);
  log.clear();  // a runtime error is the result's own message
  if (!result.passed) {
    err << result.message(planFile) << "\n";
    return 1;
  }
  out << planFile << ": passed\n";
  return 0;
}

int dialogueMain(const CommandLine& cl) {
  // The dialogue's own errors come through its streams, once each.
  engine::Log::setEcho(false);
  // The source starts empty and is filled by readFile just below; the other fields come straight
  // from the options. An empty node is passed on as it is, because playing and checking treat it
  // differently.
  DialogueScript script{cl.dialogue, {}, cl.node, cl.locale};
  if (!readFile(cl.dialogue, script.source)) {
    std::cerr << "slash: cannot read the script " << cl.dialogue << "\n";
    return 2;
  }
  if (cl.plan.empty()) return playDialogue(script, std::cin, std::cout, std::cerr);
  std::string plan;
  if (!readFile(cl.plan, plan)) {
    std::cerr << "slash: cannot read the test plan " << cl.plan << "\n";
    return 2;
  }
  return checkDialoguePlan(script, cl.plan, plan, std::cout, std::cerr);
}

}  // namespace app
