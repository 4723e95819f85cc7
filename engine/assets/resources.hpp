/// Packaged resources by name: templates, sprites and assets found anywhere under content/.
#pragma once

#include <string_view>

#include "engine/assets/asset_database.hpp"
#include "engine/core/application.hpp"

namespace engine {

class Resources {
 public:
  /// The resource whose file stem is `name` ("enemy" finds content/prefabs/enemy.prefab.json), or
  /// null (after an error line) when there is none or it is not a `T`.
  template <class T = Asset>
  static T* load(std::string_view name) {
    Asset* asset = Application::current().subsystem<AssetDatabase>().loadByName(name);
    return dynamic_cast<T*>(asset);
  }
};

}  // namespace engine
