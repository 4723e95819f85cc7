/// The base of the components that draw into the world: meshes, lines, trails, particles, sprites.
#pragma once

#include <memory>

#include "engine/assets/reflect_fwd.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/render/material.hpp"

namespace engine::render {

class DrawContext;

/// A renderer draws with a material that it shares with others (an asset) until code asks for
/// its own copy through `material()`.
class Renderer : public Component {
 public:
  /// The material as set (an asset, or this renderer's instance once it has one); may be null.
  Material* sharedMaterial() const { return shared_.get(); }
  /// Puts `material` on the renderer (its instance, if any, is kept until the next `material()`).
  void setSharedMaterial(Material* material) { shared_ = material; }
  /// This renderer's own copy of its material, made on first use from the shared one (or a plain
  /// white one), so that changing it changes no other renderer. Owned by the renderer.
  Material* material();
  /// True once `material()` has made an instance that is still in use.
  bool hasMaterialInstance() const { return instance_ && shared_.get() == instance_.get(); }

  /// Adds what it draws to the view of `ctx` (called once per camera that sees its layer).
  virtual void draw(DrawContext& ctx) = 0;

  static void reflect(TypeInfo<Renderer>& t);

 private:
  Ref<Material> shared_;
  std::unique_ptr<Material> instance_;
};

}  // namespace engine::render
