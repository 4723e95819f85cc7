/// A template (prefab): a content file of objects that can be instantiated into a scene.
#pragma once

#include <nlohmann/json.hpp>

#include "engine/assets/asset.hpp"

namespace engine {

class Template final : public Asset {
 public:
  /// The parsed file: {"objects": [...]}, exactly one of them without a parent (the root).
  nlohmann::json document;
  /// The file, as shown in error lines.
  std::string file;
};

}  // namespace engine
