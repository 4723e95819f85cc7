/// The renderer: builds the frame's draw list from cameras, renderers, widgets and the
/// post-processing volume at frame step 11, and hands it to its backend.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/subsystem.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/mesh.hpp"

namespace engine {
class Camera;
}

namespace engine::render {

class DrawSource;
class PostProcessVolume;
class RenderBackend;
class Renderer;

/// Created on first use (`app.subsystem<RenderSystem>()`) with the null backend: it builds the
/// draw list every frame and draws nothing, as headless runs need. Whoever opens a window hands
/// it that window's backend (`setBackend`; `platform::useWindow` makes the GL one).
class RenderSystem final : public Subsystem {
 public:
  static constexpr SubsystemOrder kOrder = SubsystemOrder::Render;
  explicit RenderSystem(Application& app);
  ~RenderSystem() override;

  /// Draws with `backend` from now on, and keeps `Screen` at the size of the view it draws into.
  /// Null puts the null backend back. What the backend draws into must outlive its use
  /// (`releaseBackend`).
  void setBackend(std::unique_ptr<RenderBackend> backend);
  /// Back to the null backend, freeing the backend's resources (a window's, while it is open).
  void releaseBackend();
  /// True when frames reach pixels (a window's backend is in use).
  bool drawsPixels() const;

  void onRender() override;
  /// Builds this frame's draw list from the loaded scenes (`onRender` does it, then draws).
  const DrawList& buildDrawList();
  /// The list built last.
  const DrawList& drawList() const { return list_; }

  /// The last frame's image (RGBA, rows from the top); false with the null backend.
  bool readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height);
  /// Writes the last frame as a PNG; false (after an error line naming the file) when there is
  /// no frame or the file cannot be written.
  bool saveScreenshot(const std::string& file);

  /// Adds widgets and other drawing beside the renderer components (see `DrawSource`).
  void addSource(DrawSource* source);
  void removeSource(DrawSource* source);

  /// Shared meshes of unit size for code that needs a shape: owned here.
  Mesh& builtinMesh(MeshShape shape);

 private:
  /// The cameras, renderers and volumes of the loaded scenes, walked again only when their
  /// structure has changed.
  void collect();
  void walk();

  /// Brings `Screen` to the size of the backend's view, when it has one.
  void fitScreen();

  DrawList list_;
  std::unique_ptr<RenderBackend> backend_;
  std::vector<DrawSource*> sources_;
  // Gathered by the walk, memory kept; the cameras are sorted by depth each frame.
  std::uint64_t collectedVersion_ = 0;
  std::vector<Camera*> walkedCameras_;
  std::vector<Camera*> cameras_;
  std::vector<std::pair<Renderer*, unsigned>> renderers_;  // with their layer's mask bit
  std::vector<PostProcessVolume*> volumes_;
  std::vector<MeshDraw> blendedScratch_;
  std::vector<std::unique_ptr<Mesh>> builtins_;
};

}  // namespace engine::render
