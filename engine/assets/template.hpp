/// A template (prefab): a content file of objects that can be instantiated into a scene.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/asset.hpp"

namespace engine {

class LogSource;

class Template final : public Asset {
 public:
  /// The parsed file: {"objects": [...]}, exactly one of them without a parent (the root).
  nlohmann::json document;
  /// The file, as shown in error lines.
  std::string file;
  /// Shared by every instance: a mistake in the file is said once, not once per instance.
  std::shared_ptr<LogSource> logSource;
};

}  // namespace engine
