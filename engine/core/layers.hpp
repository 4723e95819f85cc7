/// Named layers (0..31) that scene objects sit on; physics filters collisions by them.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class Layers {
 public:
  static constexpr int kCount = 32;
  /// The layer's index, or -1 for an unknown name.
  static int nameToLayer(std::string_view name);
  /// The layer's name, or an empty string.
  static const std::string& layerToName(int layer);
  /// Names `layer`; the built-in names are "Default" (0), "TransparentFX" (1), "Ignore Raycast"
  /// (2), "Water" (4) and "UI" (5).
  static void define(int layer, std::string name);
  /// The mask bit of a layer (0 for an index out of range).
  static unsigned mask(int layer) { return layer >= 0 && layer < kCount ? 1u << layer : 0u; }
};

}  // namespace engine
