/// Something beside the renderer components that adds to the frame (the widget system).
#pragma once

namespace engine {
class Camera;
}

namespace engine::render {

class DrawContext;
class DrawList;
class RenderSystem;

/// Registered with `RenderSystem::addSource`. Subsystems die in no set order, so each side lets
/// go of the other: a source leaves its renderer when it dies, and a renderer that dies first
/// clears `renderer()` of its sources.
class DrawSource {
 public:
  virtual ~DrawSource();
  /// The renderer this source is registered with, or null.
  RenderSystem* renderer() const { return renderer_; }
  /// Adds world-space content seen by `camera` to the view of `ctx`.
  virtual void drawWorld(DrawContext& ctx, const Camera& camera) = 0;
  /// Adds screen-space content on top of everything, in view pixels.
  virtual void drawOverlay(DrawList& list) = 0;

 private:
  friend class RenderSystem;
  RenderSystem* renderer_ = nullptr;
};

}  // namespace engine::render
