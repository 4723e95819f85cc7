/*
 * Funnels log lines into `write`, which flattens the text, counts errors, copies the line to each
 * live capture and prints it last, if the switches allow. Errors first pass through the thread's
 * current LogSource, when there is one, which may drop a repeat before it is counted or captured.
 * Captures, error count and switches share one process-wide state.
 */
#include "engine/core/log.hpp"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/log_source.hpp"

namespace engine {
namespace {
struct LogState {
  std::vector<LogCapture*> captures;
  std::size_t errors = 0;
  bool echo = true;
  bool verbose = false;
};
LogState& state() {
  static LogState s;
  return s;
}

/// `text` on one line: each run of line breaks becomes " | ", trailing ones go. A reader of the
/// log (or a tool going through it line by line) must not take the rest for a line of its own.
std::string oneLine(std::string_view text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
  std::string out;
  out.reserve(text.size());
  // For "a\r\nb\n" the trailing break is already gone; at '\r' the inner loop skips on to '\n', so
  // the pair adds a single " | " and the result is "a | b".
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n' && text[i] != '\r') {
      out += text[i];
      continue;
    }
    while (i + 1 < text.size() && (text[i + 1] == '\n' || text[i + 1] == '\r')) ++i;
    out += " | ";
  }
  return out;
}
}  // namespace

void Log::write(LogLevel level, std::string_view raw) {
  auto& s = state();
  const std::string text = oneLine(raw);
  if (level == LogLevel::Error) ++s.errors;
  for (LogCapture* c : s.captures) c->lines_.push_back({level, text});
  // A debug line needs both switches: verbose alone prints nothing while echo is off.
  if (s.echo && (level != LogLevel::Debug || s.verbose))
    std::fprintf(stderr, "%s%.*s\n", level == LogLevel::Error ? "error: " : "",
                 static_cast<int>(text.size()), text.data());
}

void Log::debug(std::string_view text) {
  write(LogLevel::Debug, text);
}

void Log::info(std::string_view text) {
  write(LogLevel::Info, text);
}

void Log::error(std::string_view text) {
  // The source hands its line straight to `write`, not back to this method, so the call cannot
  // recurse.
  if (LogSource* source = LogSource::current())
    source->error(text);
  else
    write(LogLevel::Error, text);
}

std::size_t Log::errorCount() {
  return state().errors;
}
void Log::resetErrorCount() {
  state().errors = 0;
}
void Log::setEcho(bool echo) {
  state().echo = echo;
}
void Log::setVerbose(bool verbose) {
  state().verbose = verbose;
}

LogCapture::LogCapture() {
  // The list holds this object's address, so a capture must stay in place until its destructor
  // takes it out again.
  state().captures.push_back(this);
}

LogCapture::~LogCapture() {
  std::erase(state().captures, this);
}

std::vector<std::string> LogCapture::errors() const {
  std::vector<std::string> out;
  for (const auto& line : lines_)
    if (line.level == LogLevel::Error) out.push_back(line.text);
  return out;
}

// Searches the flattened text: a fragment containing a line break never matches, while an empty
// one matches as soon as any line exists.
bool LogCapture::contains(std::string_view fragment) const {
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const LogLine& l) { return l.text.find(fragment) != std::string::npos; });
}

}  // namespace engine
