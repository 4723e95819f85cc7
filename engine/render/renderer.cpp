#include "engine/render/renderer.hpp"

namespace engine::render {

Material* Renderer::material() {
  if (hasMaterialInstance()) return instance_.get();
  const Material* source = shared_.get();
  std::unique_ptr<Material> copy = source ? source->clone() : std::make_unique<Material>();
  // The previous instance (if any) goes now; tweens on it stop through their refs.
  instance_ = std::move(copy);
  shared_ = instance_.get();
  return instance_.get();
}

}  // namespace engine::render
