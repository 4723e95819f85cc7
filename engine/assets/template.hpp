/// A template (prefab): a content file of objects that can be instantiated into a scene.
#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/assets/asset.hpp"

namespace engine {

class LogSource;

class Template final : public Asset {
 public:
  Template();
  ~Template() override;

  /// The parsed file: {"objects": [...]}, exactly one of them without a parent (the root).
  nlohmann::json& document() { return *document_; }
  const nlohmann::json& document() const { return *document_; }
  /// The file, as shown in error lines.
  std::string file;
  /// Shared by every instance: a mistake in the file is said once, not once per instance.
  std::shared_ptr<LogSource> logSource;

 private:
  std::unique_ptr<nlohmann::json> document_;  // held apart so that this header stays light
};

}  // namespace engine
