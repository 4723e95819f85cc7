/// The state of reading one content file: where we are (for error lines), the objects it names,
/// and the references still to resolve.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

using Json = nlohmann::json;
class AssetDatabase;
class LogSource;
class SceneObject;

class ReadContext {
 public:
  /// `file` is shown in error lines, e.g. "content/scenes/level01.scene.json". Errors go through
  /// `source` (one of its own when null): a template read for every instance gives its own, so
  /// that each of its mistakes is said once, and the objects read take it for their components.
  ReadContext(std::string file, AssetDatabase* assets, std::shared_ptr<LogSource> source = nullptr);
  ~ReadContext();

  const std::string& file() const { return file_; }
  AssetDatabase* assets() const { return assets_; }
  const std::shared_ptr<LogSource>& logSource() const { return source_; }

  /// Enters a key or an index of the JSON path until the scope ends.
  class Scope {
   public:
    explicit Scope(ReadContext& ctx) : ctx_(&ctx) {}
    /// Restores `saved` as the whole path at the end.
    Scope(ReadContext& ctx, std::vector<std::string> saved)
        : ctx_(&ctx), saved_(std::move(saved)), rerooted_(true) {}
    ~Scope() {
      if (rerooted_)
        ctx_->path_ = std::move(saved_);
      else
        ctx_->path_.pop_back();
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    ReadContext* ctx_;
    std::vector<std::string> saved_;
    bool rerooted_ = false;
  };
  [[nodiscard]] Scope at(std::string_view key);
  [[nodiscard]] Scope at(std::size_t index);
  /// Makes `path` the whole path until the scope ends: fixups read values at a place the reader
  /// has already left.
  [[nodiscard]] Scope atPath(const std::string& path);
  /// The current JSON path: "objects[3].components[1].maxVelocity".
  std::string path() const;

  /// Logs "file: path: what" as an error line.
  void error(std::string_view what);
  void errorAt(const std::string& path, std::string_view what);
  /// "expected <expected>, got <the JSON value>".
  void expected(std::string_view expected, const Json& got);
  std::size_t errorCount() const { return errors_; }

  /// Work that needs every object of the file to exist (object references, event targets).
  void defer(std::function<void()> fixup) { fixups_.push_back(std::move(fixup)); }
  void runFixups();

  /// File-local object ids.
  std::unordered_map<std::int64_t, SceneObject*> objects;

  /// The templates being built around this file, outermost first (this file's own template
  /// last): a template met again inside itself is refused instead of recursing forever.
  std::vector<const void*> templateChain;

 private:
  std::string file_;
  AssetDatabase* assets_;
  std::shared_ptr<LogSource> source_;
  std::vector<std::string> path_;
  std::vector<std::function<void()>> fixups_;
  std::size_t errors_ = 0;
};

/// Reports every key of the JSON object `entry` that is not in `allowed` ("unknown key of
/// <what>"); false when there was one.
bool checkKeys(const Json& entry, std::initializer_list<std::string_view> allowed, ReadContext& ctx,
               const char* what);

/// A short rendering of a JSON value for error lines.
std::string describeJson(const Json& value);

}  // namespace engine
