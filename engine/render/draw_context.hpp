/// What a renderer gets while the frame's draw list is built for one camera.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/render/draw_list.hpp"

namespace engine::render {

class Material;

/// Handed to `Renderer::draw` once per camera that sees the renderer's layer.
class DrawContext {
 public:
  DrawContext(DrawList& list, std::vector<MeshDraw>& blendedScratch)
      : list_(list), blended_(blendedScratch) {}

  DrawList& list() { return list_; }
  const ViewDraw& view() const { return list_.views.back(); }

  /// A mesh in this view; blended ones are drawn after every opaque one, far to near.
  void addMesh(const MeshDraw& draw, bool blended);
  /// A camera-facing ribbon through `count` points, its width and colour running from the
  /// start values at the first point to the end values at the last (by distance along it).
  /// Points closer than a hair to the previous one are skipped; fewer than two draw nothing.
  void addStrip(const Vec3* points, std::size_t count, float startWidth, float endWidth,
                Color startColor, Color endColor, const Material* material);
  /// A batch of particles; append its instances to `list().particles` right after.
  ParticleBatch& beginParticles(MaterialShader shader);

  /// Called by the render system around each view.
  void beginView();
  void endView();

 private:
  DrawList& list_;
  std::vector<MeshDraw>& blended_;
};

}  // namespace engine::render
