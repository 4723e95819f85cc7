/*
 * Prefixes errors with their file, drops repeats per source and passes the rest to the log; scopes
 * set the thread's current source.
 */
#include "engine/core/log_source.hpp"

#include "engine/core/log.hpp"

namespace engine {
namespace {
thread_local LogSource* g_currentSource = nullptr;
}  // namespace

bool LogSource::error(std::string_view text) {
  std::string line;
  if (text.find(file_) == std::string_view::npos) {
    line.reserve(file_.size() + 2 + text.size());
    line += file_;
    line += ": ";
  }
  line += text;
  // The set stores the line with its prefix, so "x" and "file: x" count as one complaint.
  if (!said_.insert(line).second) return false;
  Log::write(LogLevel::Error, line);
  return true;
}

LogSource* LogSource::current() {
  return g_currentSource;
}

LogSourceScope::LogSourceScope(std::shared_ptr<LogSource> source)
    : source_(std::move(source)), previous_(g_currentSource) {
  g_currentSource = source_.get();
}

LogSourceScope::~LogSourceScope() {
  // Nested scopes must end in reverse order, or a stale pointer would be restored.
  g_currentSource = previous_;
}

}  // namespace engine
