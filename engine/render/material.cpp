/*
 * Looks up and changes a material's named floats by linear search through a vector, and copies
 * materials into instances.
 */
#include "engine/render/material.hpp"

#include "engine/assets/read_context.hpp"

namespace engine::render {

float Material::getFloat(std::string_view name, float fallback) const {
  for (const auto& [key, value] : floats_)
    if (key == name) return value;
  return fallback;
}

bool Material::hasFloat(std::string_view name) const {
  for (const auto& entry : floats_)
    if (entry.first == name) return true;
  return false;
}

// Overwriting the first match means that this never adds a name a second time.
void Material::setFloat(std::string_view name, float value) {
  for (auto& [key, v] : floats_)
    if (key == name) {
      v = value;
      return;
    }
  floats_.emplace_back(std::string(name), value);
}

std::unique_ptr<Material> Material::clone() const {
  // Fields beyond colour and shader are copied by hand, so a new one must be added here or
  // instances lose it.
  auto copy = std::make_unique<Material>(color, shader);
  copy->transparent = transparent;
  copy->floats_ = floats_;
  copy->setName(name() + " (Instance)");
  return copy;
}

}  // namespace engine::render
