/// The log: debug, information and error lines, written to stderr, which tests can capture.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Error };

struct LogLine {
  LogLevel level = LogLevel::Info;
  std::string text;
};

/// Every line is one line: line breaks inside a text are written as " | ".
class Log {
 public:
  /// Detail for whoever is looking into a run (each haptic pulse, services starting): captured
  /// always, printed only when verbose.
  static void debug(std::string_view text);
  static void info(std::string_view text);
  /// Inside a component's lifecycle hook, the line goes through the object's LogSource (its file
  /// in front, said once); see log_source.hpp.
  static void error(std::string_view text);
  /// Errors written since start (or since the last `resetErrorCount`); the content checker uses it.
  static std::size_t errorCount();
  static void resetErrorCount();
  /// When false, lines still reach captures and counts but are not printed (tests keep quiet).
  static void setEcho(bool echo);
  /// When true, debug lines are printed too (default false).
  static void setVerbose(bool verbose);

 private:
  friend class LogSource;
  static void write(LogLevel level, std::string_view text);
};

/// Collects every line written while it lives (nested captures each see every line).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& lines() const { return lines_; }
  std::vector<std::string> errors() const;
  /// True when some line contains `fragment`.
  bool contains(std::string_view fragment) const;
  void clear() { lines_.clear(); }

 private:
  friend class Log;
  std::vector<LogLine> lines_;
};

}  // namespace engine
