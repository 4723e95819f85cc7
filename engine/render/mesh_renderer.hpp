/// Draws a mesh with a material at its object's transform.
#pragma once

#include "engine/render/mesh.hpp"
#include "engine/render/renderer.hpp"

namespace engine::render {

/// {"type": "MeshRenderer", "mesh": "assets/meshes/cube", "material": "assets/materials/ground"}.
/// Without a mesh it draws nothing; without a material it draws in magenta, so that the missing
/// material shows.
class MeshRenderer : public Renderer {
 public:
  Ref<Mesh> mesh;

  void draw(DrawContext& ctx) override;

  static void reflect(TypeInfo<MeshRenderer>& t);
};

/// The skinned form of the body meshes. Our bodies have no bones, so it draws as a
/// `MeshRenderer`; it exists so that content and code can name the kind they mean.
class SkinnedMeshRenderer final : public MeshRenderer {
 public:
  static void reflect(TypeInfo<SkinnedMeshRenderer>& t);
};

}  // namespace engine::render
