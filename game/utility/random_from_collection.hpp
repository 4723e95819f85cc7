/// Picks a uniformly random element of a list.
#pragma once

#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "game/variables/collection.hpp"

namespace common::variables {

/// Draws from the shared generator.
class RandomFromCollection {
 public:
  /// The element at an index drawn uniformly from 0 to the count minus one. An empty list is an
  /// authoring error: one error line, and a default `T` (null for references).
  template <class T>
  static T GetRandomElement(const std::vector<T>& list) {
    if (list.empty()) {
      engine::Log::error("RandomFromCollection: cannot pick from an empty list");
      return T{};
    }
    return list[static_cast<std::size_t>(
        engine::Random::shared().range(0, static_cast<int>(list.size())))];
  }

  template <class T>
  static T GetRandomElement(const Collection<T>& collection) {
    return GetRandomElement(std::vector<T>(collection.begin(), collection.end()));
  }
};

}  // namespace common::variables
