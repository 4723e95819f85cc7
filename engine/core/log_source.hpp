/// The content file a line of the log is about: what objects read from one file complain of
/// names that file, and is said once however many instances make the same complaint.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>

namespace engine {

class LogSource {
 public:
  /// `file` as shown in error lines ("content/prefabs/grunt.prefab.json").
  explicit LogSource(std::string file) : file_(std::move(file)) {}
  LogSource(const LogSource&) = delete;
  LogSource& operator=(const LogSource&) = delete;

  const std::string& file() const { return file_; }
  /// Logs `text` as an error, with "file: " in front unless it names the file already. A line
  /// said before through this source is dropped (and not counted); false then.
  bool error(std::string_view text);

  /// The source that Log::error lines go through on this thread; null for none.
  static LogSource* current();

 private:
  friend class LogSourceScope;
  std::string file_;
  std::unordered_set<std::string> said_;
};

/// Makes `source` (null: none) the current one until the scope ends. The engine holds one around
/// the lifecycle hooks of a component (create, enable, start, disable, destroy), where it checks
/// what it was given, for the component's object. (Not around the ticks: there a component calls
/// into others, whose complaints are not about this file.) It keeps the source alive: a hook may
/// destroy its own object.
class LogSourceScope {
 public:
  explicit LogSourceScope(std::shared_ptr<LogSource> source);
  ~LogSourceScope();
  LogSourceScope(const LogSourceScope&) = delete;
  LogSourceScope& operator=(const LogSourceScope&) = delete;

 private:
  std::shared_ptr<LogSource> source_;
  LogSource* previous_;
};

}  // namespace engine
