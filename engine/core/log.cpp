#include "engine/core/log.hpp"

#include <algorithm>
#include <cstdio>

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
}  // namespace

void Log::debug(std::string_view text) {
  auto& s = state();
  for (LogCapture* c : s.captures) c->lines_.push_back({LogLevel::Debug, std::string(text)});
  if (s.echo && s.verbose)
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
}

void Log::info(std::string_view text) {
  auto& s = state();
  for (LogCapture* c : s.captures) c->lines_.push_back({LogLevel::Info, std::string(text)});
  if (s.echo) std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
}

void Log::error(std::string_view text) {
  auto& s = state();
  ++s.errors;
  for (LogCapture* c : s.captures) c->lines_.push_back({LogLevel::Error, std::string(text)});
  if (s.echo) std::fprintf(stderr, "error: %.*s\n", static_cast<int>(text.size()), text.data());
}

std::size_t Log::errorCount() { return state().errors; }
void Log::resetErrorCount() { state().errors = 0; }
void Log::setEcho(bool echo) { state().echo = echo; }
void Log::setVerbose(bool verbose) { state().verbose = verbose; }

LogCapture::LogCapture() { state().captures.push_back(this); }

LogCapture::~LogCapture() { std::erase(state().captures, this); }

std::vector<std::string> LogCapture::errors() const {
  std::vector<std::string> out;
  for (const auto& line : lines_)
    if (line.level == LogLevel::Error) out.push_back(line.text);
  return out;
}

bool LogCapture::contains(std::string_view fragment) const {
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const LogLine& l) { return l.text.find(fragment) != std::string::npos; });
}

}  // namespace engine
