/// The base of asset objects: shared data loaded once from content and owned by the database.
#pragma once

#include <string>

#include "engine/core/object.hpp"

namespace engine {

class Asset : public Object {
 public:
  /// Called every time the asset database loads (or reloads) the asset, after its fields are read.
  virtual void onLoad() {}

  /// The content path it was loaded from ("assets/variables/level_index"); empty for assets made
  /// in code.
  const std::string& path() const { return path_; }
  void setPath(std::string path) { path_ = std::move(path); }

 private:
  std::string path_;
};

}  // namespace engine
