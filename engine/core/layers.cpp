/*
 * Keeps one process-wide table of layer names, built on first use; lookups scan it and `define`
 * overwrites entries in place.
 */
#include "engine/core/layers.hpp"

#include <array>

namespace engine {
namespace {
std::array<std::string, Layers::kCount>& names() {
  static std::array<std::string, Layers::kCount> table = [] {
    std::array<std::string, Layers::kCount> t;
    t[0] = "Default";
    t[1] = "TransparentFX";
    t[2] = "Ignore Raycast";
    t[4] = "Water";
    t[5] = "UI";
    return t;
  }();
  return table;
}
}  // namespace

int Layers::nameToLayer(std::string_view name) {
  // Unnamed slots hold empty strings, so without this check an empty name would match one of them,
  // index 3 in the initial table.
  if (name.empty()) return -1;
  for (int i = 0; i < kCount; ++i)
    if (names()[i] == name) return i;
  return -1;
}

const std::string& Layers::layerToName(int layer) {
  static const std::string none;
  return layer >= 0 && layer < kCount ? names()[layer] : none;
}

void Layers::define(int layer, std::string name) {
  if (layer >= 0 && layer < kCount) names()[layer] = std::move(name);
}

}  // namespace engine
